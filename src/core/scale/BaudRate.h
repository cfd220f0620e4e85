#pragma once

#include <QString>

namespace core {

// The line speed a station's baud text selects; unknown text, "" and "Custom" select 9600.
int baudRateFromText(const QString &text);

} // namespace core
