#pragma once

#include <QString>
#include <QStringList>

namespace invoicing {

// The statements of the invoice window: the invoices with their company, address and
// saving user, the lines of one invoice with their material, and the scratch queries.
struct InvoiceStatements
{
    static QString invoiceSelect();
    static QStringList invoiceStored();
    static QString linesSelect();
    static QStringList linesStored();

    static QString firstAddress();
    static QString companyPrice();
    static QString highestKey();
    static QString reportChoice();

    // What a user who is not a master sees: the invoices created on the server's today.
    static QString todayOnly();
};

} // namespace invoicing
