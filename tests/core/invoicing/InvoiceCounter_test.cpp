/*
 * Tests InvoiceCounter::decide, which reads typed counter text against the highest existing key.
 * It returns a verdict, the number read and a message for that verdict. A second test shows that
 * the generator statement is built from the number read and not from the typed text.
 */
#include "core/invoicing/InvoiceCounter.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::invoicing::CounterDecision;
using core::invoicing::InvoiceCounter;
using Verdict = CounterDecision::Verdict;

namespace {

TEST(InvoiceCounterTest, TypedCountersAreReadAsWholeNumbersWithinTheKeysRange)
{
    // Each row gives the typed text, the highest existing key, and the expected verdict, value and
    // message.
    const struct
    {
        const char *typed;
        QVariant highest;
        Verdict verdict;
        qint64 value;
        // Whole numbers from 0 to 2147483646 are accepted after the surrounding spaces are
        // trimmed; a value equal to the highest key passes. A null highest key sets no lower
        // bound, so 0 passes. A value below the highest key keeps the number read and names the
        // minimum. Text that is not a whole number in range gives value 0 and a message quoting
        // the text.
        const char *message;
    } cases[] = {
        {"1000", 950, Verdict::Accepted, 1000, "Брояч = 1000"},
        {"950", 950, Verdict::Accepted, 950, "Брояч = 950"},
        {" 1200 ", 950, Verdict::Accepted, 1200, "Брояч = 1200"},
        {"0", QVariant(), Verdict::Accepted, 0, "Брояч = 0"},
        {"2147483646", 5, Verdict::Accepted, 2147483646, "Брояч = 2147483646"},
        {"900", 950, Verdict::BelowHighestKey, 900, " Минимален Брояч = 950"},
        {"949", 950, Verdict::BelowHighestKey, 949, " Минимален Брояч = 950"},
        {"-1", QVariant(), Verdict::NotAWholeNumber, 0, "\"-1\" is not a whole number from 0 to 2147483646."},
        {"2147483647", 5, Verdict::NotAWholeNumber, 0, "\"2147483647\" is not a whole number from 0 to 2147483646."},
        {"99999999999999999999", 5, Verdict::NotAWholeNumber, 0,
         "\"99999999999999999999\" is not a whole number from 0 to 2147483646."},
        {"abc", 5, Verdict::NotAWholeNumber, 0, "\"abc\" is not a whole number from 0 to 2147483646."},
        {"12.5", 5, Verdict::NotAWholeNumber, 0, "\"12.5\" is not a whole number from 0 to 2147483646."},
        {"1000; DROP TABLE INV01_INVOICE", 5, Verdict::NotAWholeNumber, 0,
         "\"1000; DROP TABLE INV01_INVOICE\" is not a whole number from 0 to 2147483646."},
        {"", 5, Verdict::NotAWholeNumber, 0, "\"\" is not a whole number from 0 to 2147483646."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const CounterDecision decision = InvoiceCounter::decide(QString::fromUtf8(c.typed), c.highest);
        EXPECT_EQ(decision.verdict, c.verdict);
        EXPECT_EQ(decision.value, c.value);
        EXPECT_EQ(decision.message, QString::fromUtf8(c.message));
    }
}

TEST(InvoiceCounterTest, TheStatementCarriesTheNumberReadNotTheTypedText)
{
    // "  +0042 " is read as 42, so the spaces, the sign and the leading zeros never reach the
    // statement.
    const CounterDecision decision = InvoiceCounter::decide(QStringLiteral("  +0042 "), 10);
    ASSERT_EQ(decision.verdict, Verdict::Accepted);
    EXPECT_EQ(decision.setGeneratorSql(), QStringLiteral(" SET GENERATOR INV01_KEY TO 42"));
}

} // namespace
