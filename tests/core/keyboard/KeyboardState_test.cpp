/*
 * Checks KeyboardState::text. Each lock known to be on adds its tag in the fixed order CAPS, NUM,
 * SCRL, locks that are off or unknown add nothing, and the text ends with INS or OVR taken from
 * insertMode.
 */
#include "core/keyboard/KeyboardState.h"

#include <gtest/gtest.h>

using core::keyboard::KeyboardState;

TEST(KeyboardStateTest, LocksThatAreOnShowInOrderBeforeTheInsertMode)
{
    const std::optional<bool> unknown;
    struct Case
    {
        std::optional<bool> caps, num, scroll;
        bool insert;
        const char *text;
    };
    const Case cases[] = {
        {unknown, unknown, unknown, true, "INS"},
        {unknown, unknown, unknown, false, "OVR"},
        {false, false, false, true, "INS"},
        {true, false, false, true, "CAPS INS"},
        {false, true, false, false, "NUM OVR"},
        {false, false, true, true, "SCRL INS"},
        {true, true, true, false, "CAPS NUM SCRL OVR"},
        {true, unknown, true, true, "CAPS SCRL INS"},
    };
    for (const Case &c : cases) {
        // A fresh state for each case keeps no lock value from the previous case.
        KeyboardState state;
        state.capsLock = c.caps;
        state.numLock = c.num;
        state.scrollLock = c.scroll;
        state.insertMode = c.insert;
        EXPECT_EQ(state.text().toStdString(), c.text);
    }
}
