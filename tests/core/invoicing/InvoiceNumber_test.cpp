/*
 * Checks that InvoiceNumber::forSaving keeps a typed number, including "0". When the typed value
 * is a null QVariant or a null QString, it falls back to the key written as decimal text.
 */
#include "core/invoicing/InvoiceNumber.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::invoicing::InvoiceNumber;

namespace {

TEST(InvoiceNumberTest, AnEmptyNumberBecomesTheKeyAndATypedOneStays)
{
    const struct
    {
        QVariant typed;
        qint64 key;
        QString expected;
    } cases[] = {
        {QVariant(), 1001, QStringLiteral("1001")},
        {QString(), 7, QStringLiteral("7")},
        {QStringLiteral("A-17"), 7, QStringLiteral("A-17")},
        {QStringLiteral("0"), 7, QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(InvoiceNumber::forSaving(c.typed, c.key).toString(), c.expected);
    }
}

} // namespace
