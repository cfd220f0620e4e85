#pragma once

#include <QString>

#include <ostream>

// Failures show the text instead of a dump of UTF-16 units.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
