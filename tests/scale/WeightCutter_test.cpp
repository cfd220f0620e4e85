/*
 * Table tests for core::WeightCutter. cut takes a 1-based slice of a packet, writes it to its out
 * parameter and returns whether it is shown, which needs a non-empty slice that passes the number
 * test for the cutter's separator. ignoredText returns what follows the slice. Every case also
 * runs on the packet's Latin-1 bytes, which must give the same result as the QString view.
 */
#include "core/scale/WeightCutter.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct CutCase
{
    const char *packet;
    QChar separator;
    int from;
    int length;
    bool shown;
    const char *weight;
    const char *ignored;
};

TEST(WeightCutter, CutsTheWeightField)
{
    // In "+0012.50kg" with from 2 and length 7, the slice is positions 2 to 8, "0012.50", and the
    // ignored text starts at 2 + 7 = 9, giving "kg". The separator is swapped both ways: the comma
    // cutter turns "0012.50" into "0012,50", and the point cutter turns "0012,50" into "0012.50".
    const CutCase cases[] = {
        {"+0012.50kg", u'.', 2, 7, true, "0012.50", "kg"},
        {"+0012.50kg", u',', 2, 7, true, "0012,50", "kg"},
        {"+0012,50kg", u'.', 2, 7, true, "0012.50", "kg"},
        {"+0012.50kg", u'.', 1, 8, true, "+0012.50", "kg"},
        {"+ERR    kg", u'.', 2, 7, false, "", "kg"},
        {"12.5", u'.', 1, 4, true, "12.5", ""},
        {"   12.50\r\n", u'.', 1, 8, true, "   12.50", "\r\n"},
        {"  120.00\r\n  130.00\r\n", u'.', 1, 8, true, "  120.00", "\r\n  130.00\r\n"},
        // A position below 1 counts as 1; the ignored text starts after from + length.
        {"12345", u'.', 0, 3, true, "123", "345"},
        {"12345", u'.', -4, 3, true, "123", "12345"},
        // The cut stops at the end of the text; beyond it nothing is cut.
        {"12345", u'.', 4, 10, true, "45", ""},
        {"12345", u'.', 6, 2, false, "", ""},
        // An empty length counts as 0: never shown.
        {"12345", u'.', 1, 0, false, "", "12345"},
        {"12345", u'.', 1, -3, false, "", "12345"},
        {"ST,GS,+0024360 kg", u'.', 7, 8, true, "+0024360", " kg"},
        {"ST,GS,+0024360 kg", u'.', 1, 8, false, "", "024360 kg"},
        {"   -1.5e3  ", u'.', 1, 11, true, "   -1.5e3  ", ""},
        {"1,234.5", u'.', 1, 7, false, "", ""},
        {" 1 2", u'.', 1, 4, false, "", ""},
    };
    // In the "ST,GS" case with from 1 and length 8, the slice "ST,GS,+0" is no number, so nothing
    // is shown, while the ignored text still starts at 9 with "024360 kg". With from -4, -4 + 3 =
    // -1 is below 1, so the whole packet is ignored text.
    for (const CutCase &c : cases) {
        const core::WeightCutter cutter(c.separator);
        const QString packet = QString::fromUtf8(c.packet);
        QString weight;
        EXPECT_EQ(cutter.cut(QStringView(packet), c.from, c.length, weight), c.shown) << c.packet;
        if (c.shown) {
            EXPECT_EQ(weight, QString::fromUtf8(c.weight)) << c.packet;
        }
        EXPECT_EQ(core::WeightCutter::ignoredText(packet, c.from, c.length), QString::fromUtf8(c.ignored)) << c.packet;

        // A serial packet arrives as bytes and must cut the same way.
        const QByteArray bytes = packet.toLatin1();
        QString fromBytes;
        EXPECT_EQ(cutter.cut(QLatin1StringView(bytes), c.from, c.length, fromBytes), c.shown) << c.packet;
        if (c.shown) {
            EXPECT_EQ(fromBytes, weight) << c.packet;
        }
    }
}

TEST(WeightCutter, NumberTestFollowsTheLocaleSeparator)
{
    // An optional sign, digits with at most one separator of the cutter's kind, an optional
    // exponent that has digits, and surrounding spaces are accepted. Tabs, hex, INF, NAN, grouping
    // and units are not. "+7" and "1e5" have no separator, so both cutters accept them.
    const struct
    {
        const char *text;
        bool point;
        bool comma;
    } cases[] = {
        {"12.5", true, false}, {"12,5", false, true}, {"  -0012.50 ", true, false}, {"+7", true, true},
        {"12.", true, false}, {".5", true, false}, {".", false, false}, {"", false, false},
        {"   ", false, false}, {"1e5", true, true}, {"1E-5", true, true}, {"1e", false, false},
        {"1e+", false, false}, {"--1", false, false}, {"+ 1", false, false}, {"ERR", false, false},
        {"1.2.3", false, false}, {"INF", false, false}, {"NAN", false, false}, {"0x1A", false, false},
        {"\t12", false, false}, {"12kg", false, false}};
    const core::WeightCutter point(u'.');
    const core::WeightCutter comma(u',');
    for (const auto &c : cases) {
        EXPECT_EQ(point.isNumber(QString::fromUtf8(c.text)), c.point) << c.text;
        EXPECT_EQ(comma.isNumber(QString::fromUtf8(c.text)), c.comma) << c.text;
    }
}

} // namespace
