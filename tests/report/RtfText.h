#pragma once

#include <QString>

namespace report::test {

// The plain text an RTF reader shows: control words dropped, font tables skipped, \u codes
// and \'hh bytes decoded; a cell ends in a tab, a table row or paragraph in a line break,
// a page break is a form feed.
QString rtfText(const QByteArray &rtf);

} // namespace report::test
