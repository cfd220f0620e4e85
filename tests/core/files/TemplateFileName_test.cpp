/*
 * Table test for withTemplateExtension. An extension after the last dot of the final name, in any
 * letter case, becomes ".fr4". A name without one gets ".fr4" appended.
 */
#include "core/files/TemplateFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateFileName, ReplacesOrAddsTheTemplateExtension)
{
    const struct
    {
        const char *chosen;
        const char *saved;
    } cases[] = {
        {"/tmp/daily.txt", "/tmp/daily.fr4"},
        {"/tmp/daily", "/tmp/daily.fr4"},
        {"/tmp/daily.fr4", "/tmp/daily.fr4"},
        {"/tmp/daily.FR4", "/tmp/daily.fr4"},
        {"/tmp/daily.2024.txt", "/tmp/daily.2024.fr4"},
        {"/tmp/lists.old/daily", "/tmp/lists.old/daily.fr4"},
        {"C:\\lists.old\\daily.txt", "C:\\lists.old\\daily.fr4"},
        {"C:\\lists.old\\daily", "C:\\lists.old\\daily.fr4"},
        {"/tmp/.daily", "/tmp/.daily.fr4"},
        {"daily.", "daily.fr4"},
    };
    // Dots in directory names are ignored and backslash paths are split too. A lone leading dot is
    // not an extension, while a trailing empty one is replaced.
    for (const auto &c : cases)
        EXPECT_EQ(core::files::withTemplateExtension(QString::fromLatin1(c.chosen)).toStdString(), c.saved) << c.chosen;
}

} // namespace
