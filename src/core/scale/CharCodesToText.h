#pragma once

#include <QString>

namespace core {

// Turns a marker notation such as "#13+#10", "$02" or "ST+#44" into its characters.
// Throws ConversionError on a malformed number element.
QString CharCodesToText(const QString &Spec);

// Reads standard integer text: optional sign, then decimal digits or hexadecimal digits
// after "$" or "0x". Throws ConversionError.
int parseStandardInteger(QStringView text);

} // namespace core
