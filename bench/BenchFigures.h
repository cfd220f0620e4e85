#pragma once

// What every benchmark reduces its rounds to.
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

// The middle value of the rounds (the upper of the two middle ones for an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace bench
