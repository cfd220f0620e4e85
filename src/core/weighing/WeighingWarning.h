#pragma once

#include <QString>

namespace core::weighing {

// Why a weighing wrote nothing, as the operator is told: a fixed text shown for a fixed time.
struct WeighingWarning
{
    QString text;
    int milliseconds = 0;

    bool operator==(const WeighingWarning &) const = default;
};

} // namespace core::weighing
