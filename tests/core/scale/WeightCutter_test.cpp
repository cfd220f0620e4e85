/*
 * Checks WeightCutter, which cuts a weight field out of a scale packet by a 1-based position and a
 * length. The cut replaces '.' or ',' with the separator the cutter was built with, and cut
 * reports whether the result reads as a number. cut accepts the packet as Latin-1 bytes or as text
 * and must give the same result both ways; on a refused cut the output string keeps its value.
 * ignoredText gives the packet after the field, and isNumber applies the number rule with only the
 * cutter's own separator.
 */
#include "core/scale/WeightCutter.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// One cut: the packet, separator, position and length given, whether the cut is shown, the weight
// expected and the text after the field.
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
    // For the cut, a position below 1 is treated as 1, but ignoredText starts at 1-based position
    // from + length using the raw value. So from 0 with length 3 cuts "123" of "12345" and leaves
    // "345", while from -4 gives position -1 and the whole packet. In the cut both '.' and ','
    // separate, so "1,234.5" holds two separators and is no number.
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
    for (const CutCase &c : cases) {
        // Each case runs through text and then through the same packet as Latin-1 bytes; the byte
        // path must report the same and cut the same weight.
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

// Cuts of every length up to two vector widths and beyond, each character in place, both
// from bytes and from text, and a stray character anywhere refuses the cut.
TEST(WeightCutter, CutsOfEveryLengthKeepEveryCharacter)
{
    // The separator is ',' here, so a '.' placed in the packet must come out as ','.
    const core::WeightCutter cutter(u',');
    for (int length = 1; length <= 20; ++length) {
        // A lone separator is no number, so the one-character cut goes without.
        for (int point = -1; point < (length > 1 ? length : 0); ++point) {
            QByteArray packet;
            QString expected;
            for (int i = 0; i < length; ++i) {
                // With point -1 there is no separator. Otherwise index point gets '.' when odd and
                // ',' when even, so both are seen converted. The digits vary with index and
                // length: length 3 without a point gives "307".
                const char c = i == point ? (i % 2 ? '.' : ',') : char('0' + (i * 7 + length) % 10);
                packet.append(c);
                expected.append(i == point ? u',' : QChar(u'0' + (i * 7 + length) % 10));
            }
            packet.append("kg");
            QString fromBytes;
            QString fromText;
            const QString text = QString::fromLatin1(packet);
            // The field starts at position 1 and spans the number exactly, with "kg" after it, so
            // the cut must stop at the length given.
            ASSERT_TRUE(cutter.cut(QLatin1StringView(packet), 1, length, fromBytes)) << packet.constData();
            ASSERT_TRUE(cutter.cut(QStringView(text), 1, length, fromText)) << packet.constData();
            EXPECT_EQ(fromBytes, expected) << packet.constData();
            EXPECT_EQ(fromText, expected) << packet.constData();

            // Putting 'x' at each position in turn must refuse the cut and leave the output string
            // untouched.
            for (int bad = 0; bad < length; ++bad) {
                QByteArray spoiled = packet;
                spoiled[bad] = 'x';
                QString weight = QStringLiteral("kept");
                EXPECT_FALSE(cutter.cut(QLatin1StringView(spoiled), 1, length, weight)) << spoiled.constData();
                EXPECT_EQ(weight, QStringLiteral("kept")) << spoiled.constData();
            }
        }
    }
}

TEST(WeightCutter, ExponentAndSignAtEveryOffset)
{
    const core::WeightCutter cutter(u'.');
    const struct
    {
        const char *text;
        bool number;
    } cases[] = {
        {"1e5", true},  {"-1e5", true},   {"-1.5e-3", true}, {" -1.5E+3 ", true}, {"12.5e10", true}, {"1.e5", true},
        {".5e5", true}, {"e5", false},    {"1e", false},     {"1e+", false},      {"1e5.5", false},  {"1e5e5", false},
        {"+-1", false}, {"1e--5", false}, {"1 e5", false},   {"  +  ", false},
    };
    // An exponent e or E needs digits after its optional sign, and the mantissa needs a digit. A
    // second sign, a second exponent, a point in the exponent or a blank before it refuse the cut.
    for (const auto &c : cases) {
        // Leading blanks shift the text across odd and even offsets.
        for (int blanks = 0; blanks < 3; ++blanks) {
            const QByteArray packet = QByteArray(blanks, ' ') + c.text;
            QString weight;
            EXPECT_EQ(cutter.cut(QLatin1StringView(packet), 1, int(packet.size()), weight), c.number)
                << packet.constData();
            if (c.number) {
                // The weight keeps the leading blanks, so it equals the whole packet.
                EXPECT_EQ(weight, QString::fromLatin1(packet)) << packet.constData();
            }
        }
    }
}

// The link hands the display a copy of the weight and cuts the next packet into the same
// string: an unchanged weight must not disturb that copy, a changed one must not reach it.
TEST(WeightCutter, SharedWeightStaysIntactWhileTheCutChanges)
{
    const core::WeightCutter cutter(u'.');
    QString weight;
    ASSERT_TRUE(cutter.cut(QLatin1StringView("+0012.50kg"), 2, 7, weight));
    // shown is an implicitly shared copy of weight, as a display would hold it.
    const QString shown = weight;
    const struct
    {
        const char *packet;
        const char *weight;
    } steps[] = {{"+0012,50kg", "0012.50"},  {"+0012.50kg", "0012.50"}, {"+0013.00kg", "0013.00"},
                 {"+13.0    kg", "13.0   "}, {"+ERR    kg", "13.0   "}, {"+7      kg", "7      "}};
    for (const auto &step : steps) {
        // The return value is not checked: after "+ERR    kg" the weight must stay "13.0   ", and
        // a comma cut under '.' gives the same "0012.50" as before.
        cutter.cut(QLatin1StringView(step.packet), 2, 7, weight);
        EXPECT_EQ(weight, QString::fromLatin1(step.weight)) << step.packet;
        EXPECT_EQ(shown, QStringLiteral("0012.50")) << step.packet;
        // When the new cut equals the old one, the string must still share its data with shown,
        // which the pointer comparison checks.
        if (weight == shown) {
            EXPECT_EQ(weight.constData(), shown.constData()) << "an unchanged weight is not copied";
        }
    }
}

TEST(WeightCutter, NumberTestFollowsTheLocaleSeparator)
{
    const struct
    {
        const char *text;
        bool point;
        bool comma;
    } cases[] = {{"12.5", true, false},   {"12,5", false, true}, {"  -0012.50 ", true, false}, {"+7", true, true},
                 {"12.", true, false},    {".5", true, false},   {".", false, false},          {"", false, false},
                 {"   ", false, false},   {"1e5", true, true},   {"1E-5", true, true},         {"1e", false, false},
                 {"1e+", false, false},   {"--1", false, false}, {"+ 1", false, false},        {"ERR", false, false},
                 {"1.2.3", false, false}, {"INF", false, false}, {"NAN", false, false},        {"0x1A", false, false},
                 {"\t12", false, false},  {"12kg", false, false}};
    // isNumber takes only the cutter's own separator, unlike cut, so "12,5" fails under '.'. A
    // leading tab, a unit, INF, NAN and hex are no numbers, and so is a text without any digit,
    // such as "." or blanks only.
    const core::WeightCutter point(u'.');
    const core::WeightCutter comma(u',');
    for (const auto &c : cases) {
        EXPECT_EQ(point.isNumber(QString::fromUtf8(c.text)), c.point) << c.text;
        EXPECT_EQ(comma.isNumber(QString::fromUtf8(c.text)), c.comma) << c.text;
    }
}

// The number test of a cut over a table of texts, along every way a cut can go: bytes or
// text, shifted across odd and even offsets, and a separator that is itself a Latin-1
// character other than "." and ",".
TEST(WeightCutter, NumberTestOfACutAlongEveryPath)
{
    // U+00B7 is a Latin-1 character, so a packet byte of the same code can carry it.
    const QChar middleDot(0x00B7);
    const struct
    {
        const char *text;
        bool number;
        // Under a middle dot separator, where the byte B7 separates as well.
        bool middleDotNumber;
    } cases[] = {
        {"", false, false},
        {" ", false, false},
        {"        ", false, false},
        {"5", true, true},
        {"+", false, false},
        {".", false, false},
        {"-5", true, true},
        {"5.", true, true},
        {".5", true, true},
        {"+.5", true, true},
        {"1,5", true, true},
        {"1.5.5", false, false},
        {"1,5.5", false, false},
        {"12 34", false, false},
        {" 12.50 ", true, true},
        {"  -0012.50 ", true, true},
        {"+0024360", true, true},
        {"0024360", true, true},
        {"1e5", true, true},
        {"1E+05", true, true},
        {"1e", false, false},
        {"e5", false, false},
        {"1e5e", false, false},
        {"1.5e-3  ", true, true},
        {"12kg", false, false},
        {"\t12", false, false},
        {"ERR", false, false},
        {"+-1", false, false},
        {"1-", false, false},
        {"- 1", false, false},
        {"123456789012345", true, true},
        {"1234567890123456.", true, true},
        {"12345678901234567e", false, false},
        {"    12345678901234", true, true},
        {"\xb7"
         "5",
         false, true},
        {"1\xb7"
         "5",
         false, true},
        {"1\xb7"
         "5.0",
         false, false},
        {"5\xb7", false, true},
    };
    for (const auto &c : cases) {
        const QByteArray text(c.text);
        // U+066B has no Latin-1 byte, so under it only '.' and ',' separate. Under the middle dot
        // the byte B7 separates too, so a text holding both it and a '.' has two separators.
        for (const QChar separator : {QChar(u'.'), QChar(u','), QChar(0x066B), middleDot}) {
            const core::WeightCutter cutter(separator);
            const bool expected = separator == middleDot ? c.middleDotNumber : c.number;
            // Heads of zero, one and three bytes shift the field across odd and even offsets. from
            // skips the head and length covers the text exactly, so "kg" lies outside the cut.
            for (const QByteArray &head : {QByteArray(), QByteArray("S"), QByteArray("ST,")}) {
                const QByteArray packet = head + text + "kg";
                const int from = int(head.size()) + 1;
                const int length = int(text.size());
                QString fromBytes;
                QString fromText;
                // Bytes and text must agree both on the verdict and on the string written.
                EXPECT_EQ(cutter.cut(QLatin1StringView(packet), from, length, fromBytes), expected)
                    << c.text << " " << int(separator.unicode()) << " " << from;
                EXPECT_EQ(cutter.cut(QStringView(QString::fromLatin1(packet)), from, length, fromText), expected)
                    << c.text << " " << int(separator.unicode()) << " " << from;
                EXPECT_EQ(fromBytes, fromText) << c.text;
            }
        }
    }
}

TEST(WeightCutter, SeparatorOutsideThePointAndCommaReplacesThem)
{
    const struct
    {
        QChar separator;
        const char *packet;
        QString weight;
    } cases[] = {
        {QChar(0x00B7), "12.5", QStringLiteral(u"12\u00B75")},
        {QChar(0x00B7),
         "12\xb7"
         "5",
         QStringLiteral(u"12\u00B75")},
        {QChar(0x066B), "12,5", QStringLiteral(u"12\u066B5")},
    };
    for (const auto &c : cases) {
        // A separator other than '.' and ',' replaces them in the weight; with the middle dot, the
        // B7 byte in the packet already is that separator and comes out as U+00B7.
        const core::WeightCutter cutter(c.separator);
        QString weight;
        ASSERT_TRUE(cutter.cut(QLatin1StringView(c.packet), 1, 4, weight)) << c.packet;
        EXPECT_EQ(weight, c.weight) << c.packet;
    }
}

} // namespace
