#pragma once

#include <QString>

namespace probe {

// A packet as a technician reads it on one line: control characters become <CR>, <LF>,
// <STX> ... or <0xNN>, so a tab or line break in the data cannot break the output.
QString controlText(const QString &packet);

} // namespace probe
