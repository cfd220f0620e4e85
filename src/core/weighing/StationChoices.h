#pragma once

#include <QString>

namespace core::weighing {

// The station row's choices for the next weighing that the first weighing checks, as text
// ("" for an empty value).
struct StationChoices
{
    QString SQL01_REPORT_NAME;
    QString GEN03_CAR_NO;
    QString GEN04_NAME;
    QString GEN05_NAME;
    QString CAR01_KEY1;
    QString CAR02_KEY;
};

} // namespace core::weighing
