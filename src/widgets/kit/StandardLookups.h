#pragma once

#include "widgets/kit/StandardLookup.h"

namespace widgets::kit {

// The recurring look-ups, each once: caption, statement, columns, dialog width and the
// field read back. Only active companies, vehicles, drivers, stores and materials are
// offered. A window whose own statement differs changes the request it gets.
class StandardLookups
{
public:
    static StandardLookup company();
    // Addresses of one company; 0 when the row has none, which lists nothing.
    static StandardLookup companyAddress(int companyKey);
    static StandardLookup vehicle();
    static StandardLookup driver();
    static StandardLookup store();
    static StandardLookup material();
    // Values of the choice list kept for a free text field, read back as text.
    static StandardLookup choiceListValue(const QString &textField);
    static StandardLookup reportTemplate(int groupKey);
    // One distinct value of a column, read back as text.
    static StandardLookup distinctValues(const QString &table, const QString &field);
};

} // namespace widgets::kit
