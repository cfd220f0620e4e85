/*
 * Supplies the SQL text and column lists for the invoice window as static strings. Each of the two
 * selects pairs with a stored list. The select joins display columns from other tables, while the
 * stored list names only the table's own columns. The remaining statements are short parameterised
 * queries run through the window's scratch data set, and todayOnly is a condition spliced into the
 * invoice select.
 */
#include "invoicing/InvoiceStatements.h"

namespace invoicing {

// Left outer joins keep an invoice listed even when its user, company or address row is missing;
// those columns are then null.
QString InvoiceStatements::invoiceSelect()
{
    return QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("INV01_INVOICE.*,"),
        QStringLiteral("SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_KOD,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("CAR02_ADRESLER.CAR02_ADRES,"),
        QStringLiteral("CAR02_ADRESLER.CAR02_CITY"),
        QStringLiteral("FROM"),
        QStringLiteral("INV01_INVOICE"),
        QStringLiteral("LEFT OUTER JOIN SYS01_USERS ON (INV01_INVOICE.SYS01_KEY = SYS01_USERS.SYS01_KEY)"),
        QStringLiteral("LEFT OUTER JOIN CAR01_FIRMALAR ON (INV01_INVOICE.CAR01_KEY = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("LEFT OUTER JOIN CAR02_ADRESLER ON (INV01_INVOICE.CAR02_KEY = CAR02_ADRESLER.CAR02_KEY)"),
        QStringLiteral(" ORDER BY INV01_KEY"),
    }
        .join(QLatin1Char('\n'));
}

QStringList InvoiceStatements::invoiceStored()
{
    return {"INV01_KEY",     "SYS01_KEY",     "CAR01_KEY",    "CAR02_KEY",    "INV01_NO",
            "INV01_CR_DATE", "INV01_UP_DATE", "INV01_VALUE1", "INV01_VALUE2", "INV01_VALUE3",
            "INV01_TEXT1",   "INV01_TEXT2",   "INV01_TEXT3",  "INV01_NOT",    "INV01_AKTIV"};
}

// The :INV01_KEY parameter restricts the result to one invoice's lines. The inner join drops any
// line whose material row is absent.
QString InvoiceStatements::linesSelect()
{
    return QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("INV02_IO_RECORDS.*,"),
        QStringLiteral("MAL01_STOKKARTI.MAL01_NAME,"),
        QStringLiteral("MAL01_STOKKARTI.MAL01_KOD"),
        QStringLiteral("FROM"),
        QStringLiteral("INV02_IO_RECORDS"),
        QStringLiteral("INNER JOIN MAL01_STOKKARTI ON (INV02_IO_RECORDS.MAL01_KEY = MAL01_STOKKARTI.MAL01_KEY)"),
        QStringLiteral("WHERE INV01_KEY =:INV01_KEY"),
        QStringLiteral("ORDER BY INV01_KEY"),
    }
        .join(QLatin1Char('\n'));
}

QStringList InvoiceStatements::linesStored()
{
    return {"INV02_KEY",    "INV01_KEY",        "MAL01_KEY",   "INV02_BRUT_WEIGHT", "INV02_NET_WEIGHT",
            "INV02_PRICE",  "INV02_PRICE_TYPE", "INV02_IO",    "INV02_PARTIAL_NO",  "INV02_VALUE1",
            "INV02_VALUE2", "INV02_VALUE3",     "INV02_TEXT1", "INV02_TEXT2",       "INV02_TEXT3",
            "INV02_DATE1",  "INV02_DATE2",      "INV02_DATE3"};
}

// Returns one row per address of the company, and the caller takes whichever row is current.
QString InvoiceStatements::firstAddress()
{
    return QStringLiteral(" SELECT CAR02_KEY FROM  CAR02_ADRESLER WHERE CAR01_KEY=:CAR01_KEY ");
}

QString InvoiceStatements::companyPrice()
{
    return QStringLiteral(
        "SELECT MAL04_PRICE FROM MAL04_CPRICES WHERE MAL01_KEY =:MAL01_KEY AND CAR01_KEY =:CAR01_KEY");
}

// MAX over an empty table still yields one row, holding null.
QString InvoiceStatements::highestKey()
{
    return QStringLiteral("SELECT MAX(INV01_KEY) FROM INV01_INVOICE ");
}

// Lists the report templates whose SQL04_KEY is 39, the same group value the window passes to the
// print form.
QString InvoiceStatements::reportChoice()
{
    return QStringLiteral("SELECT SQL04_KEY,SQL01_KEY,SQL01_REPORT_NAME FROM  SQL01_FRREPORTS WHERE SQL04_KEY = 39 ");
}

QString InvoiceStatements::todayOnly()
{
    return QStringLiteral("INV01_CR_DATE = CURRENT_DATE");
}

} // namespace invoicing
