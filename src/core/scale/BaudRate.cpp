#include "core/scale/BaudRate.h"

#include <array>

namespace core {

namespace {
constexpr std::array kKnownRates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                 19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int kDefaultRate = 9600;
} // namespace

int baudRateFromText(const QString &text)
{
    // Exact text only: " 9600" or "9600.0" are not rates an operator picked from the list.
    for (const int rate : kKnownRates) {
        if (text.compare(QString::number(rate), Qt::CaseInsensitive) == 0)
            return rate;
    }
    return kDefaultRate;
}

} // namespace core
