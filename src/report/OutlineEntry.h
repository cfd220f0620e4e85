#pragma once

#include <QString>

namespace report {

// A group header as the preview's outline lists it.
struct OutlineEntry
{
    int level = 0;
    QString text;
    int page = 0; // 0-based
    double yMm = 0;
};

} // namespace report
