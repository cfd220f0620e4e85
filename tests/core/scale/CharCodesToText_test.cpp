/*
 * Checks CharCodesToText, which turns a '+'-separated list of elements into text. An element
 * opening with '#' is a character code, one opening with '$' is a hex code, and anything else is
 * kept as written. The number is read by parseStandardInteger, whose decimal, "$" and "0x" forms,
 * signs and 32-bit range are pinned at the end. A bad number raises a ConversionError that names
 * the text read.
 */
#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(CharCodesToText, GivesTheCharacters)
{
    const struct
    {
        const char *spec;
        std::u16string expected;
    } cases[] = {
        {"#13+#10", u"\r\n"},
        {"$02", u"\x02"},
        {"ST+#44", u"ST,"},
        {"#2+#3", u"\x02\x03"},
        {"", u""},
        // Empty elements add nothing: a leading plus, a blank between pluses.
        {"+#13+#10", u"\r\n"},
        {"#13+ +#10", u"\r\n"},
        {"#13++#10+", u"\r\n"},
        // Blanks and control characters around an element go; inner ones stay.
        {"  S T \t+ #44 ", u"S T,"},
        {"A\r\nB\rC\nD", u"ABCD"},
        {"#43", u"+"},
        {"#$1B+#0x41+#0X42",
         u"\x1b"
         u"AB"},
        {"$0d+$0A", u"\r\n"},
        {"# 65", u"A"},
        // Only the low 16 bits of the code count.
        {"#65601", u"A"},
        {"#-1", u"\xffff"},
        {"#233", u"\u00e9"},
        {"abc#13", u"abc#13"},
    };
    // Line breaks inside an element are removed while inner blanks stay, as "S T" shows. For
    // codes, 65601 = 65536 + 65 leaves 'A', and -1 leaves U+FFFF.
    for (const auto &c : cases)
        EXPECT_EQ(core::CharCodesToText(QString::fromUtf8(c.spec)), QString::fromStdU16String(c.expected)) << c.spec;
}

TEST(CharCodesToTextErrors, MalformedNumberRaisesTheIntegerError)
{
    const struct
    {
        const char *spec;
        const char *text;
    } cases[] = {
        {"#x", "'x' is not a valid integer value"},     {"#13+#", "'' is not a valid integer value"},
        {"$", "'$' is not a valid integer value"},      {"$0G", "'$0G' is not a valid integer value"},
        {"#1 3", "'1 3' is not a valid integer value"}, {"#99999999999", "'99999999999' is not a valid integer value"},
        {"#12a", "'12a' is not a valid integer value"},
    };
    // The quoted text in the message is the element after '#' with outer blanks removed, or the
    // whole element for '$', so "#13+#" reports an empty text.
    for (const auto &c : cases) {
        try {
            core::CharCodesToText(QString::fromUtf8(c.spec));
            ADD_FAILURE() << "no error for " << c.spec;
        } catch (const core::ConversionError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.spec;
        }
    }
}

TEST(StandardInteger, ReadsSignsAndBases)
{
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"0", 0},
                 {"-12", -12},
                 {"+7", 7},
                 {"$ff", 255},
                 {"0x10", 16},
                 {"-$10", -16},
                 {"2147483647", 2147483647},
                 {"-2147483648", int(0x80000000u)},
                 {"$FFFFFFFF", -1}};
    // Hex is read as 32 bits and then taken as int, so $FFFFFFFF is -1. Decimal beyond the int
    // range and hex beyond 32 bits throw.
    for (const auto &c : cases)
        EXPECT_EQ(core::parseStandardInteger(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_THROW(core::parseStandardInteger(u"2147483648"), core::ConversionError);
    EXPECT_THROW(core::parseStandardInteger(u"$100000000"), core::ConversionError);
}

} // namespace
