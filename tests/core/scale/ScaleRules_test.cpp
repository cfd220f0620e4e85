/*
 * Checks three small serial-scale rules. baudRateFromText accepts only the exact rates in its
 * table and falls back to 9600. ReciveCounter counts received packets and wraps after 60000.
 * serialDeviceName maps COMn names to /dev/ttyS(n-1) and leaves other names alone.
 */
#include "core/scale/BaudRate.h"
#include "core/scale/ReciveCounter.h"
#include "core/scale/SerialPortName.h"

#include <gtest/gtest.h>

namespace {

TEST(BaudRate, TableAndDefault)
{
    const struct
    {
        const char *text;
        int rate;
    } cases[] = {{"110", 110},     {"2400", 2400},     {"9600", 9600},     {"14400", 14400}, {"19200", 19200},
                 {"56000", 56000}, {"115200", 115200}, {"256000", 256000}, {"fast", 9600},   {"", 9600},
                 {"Custom", 9600}, {"custom", 9600},   {"19201", 9600},    {" 19200", 9600}, {"230400", 9600}};
    // Matching is on the exact text: a leading blank, a rate one off the table or a rate above it
    // all fall back to 9600.
    for (const auto &c : cases)
        EXPECT_EQ(core::baudRateFromText(QString::fromUtf8(c.text)), c.rate) << c.text;
}

TEST(ReciveCounter, CountsAndWrapsAfterSixtyThousand)
{
    core::ReciveCounter counter;
    // ReciveCount reads the counter without changing it; SayReciveCount increments first and
    // returns the new value, wrapping to 0 after 60000.
    EXPECT_EQ(counter.ReciveCount(), 0);
    EXPECT_EQ(counter.SayReciveCount(), 1);
    EXPECT_EQ(counter.SayReciveCount(), 2);
    for (int i = 3; i <= 60000; ++i)
        counter.SayReciveCount();
    EXPECT_EQ(counter.ReciveCount(), 60000);
    EXPECT_EQ(counter.SayReciveCount(), 0) << "the 60001st packet shows 0";
    EXPECT_EQ(counter.SayReciveCount(), 1);
}

TEST(SerialPortName, MapsComNamesAndKeepsPaths)
{
    const struct
    {
        const char *name;
        const char *device;
    } cases[] = {{"COM1", "/dev/ttyS0"},
                 {"COM9", "/dev/ttyS8"},
                 {"com3", "/dev/ttyS2"},
                 {"COM12", "/dev/ttyS11"},
                 {"COM0", "COM0"},
                 {"COM", "COM"},
                 {"COMx", "COMx"},
                 {"COM-1", "COM-1"},
                 {"/dev/pts/7", "/dev/pts/7"},
                 {"/tmp/scale-a", "/tmp/scale-a"},
                 {"ttyUSB0", "ttyUSB0"},
                 {"", ""}};
    // COM needs a number of at least 1, in either letter case; COM0, a bare COM, letters or a sign
    // leave the name unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(core::serialDeviceName(QString::fromUtf8(c.name)), QString::fromUtf8(c.device)) << c.name;
}

} // namespace
