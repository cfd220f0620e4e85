#pragma once

#include "core/weighing/WeighingWarning.h"
#include "core/weighing/WeightReading.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

namespace core::weighing {

// The record a second weighing acts on, as read: empty weighings are empty optionals.
struct OpenRecord
{
    std::optional<double> MAL02_WEIGHING1;
    std::optional<double> MAL02_BRUT_WEIGHT;
    QDate MAL02_CR_DATE;
    QTime MAL02_CR_TIME;
};

// What a second weighing writes, or why it writes nothing.
struct SecondWeighing
{
    std::optional<WeighingWarning> refusal;
    double MAL02_WEIGHING2 = 0;
    double MAL02_BRUT_WEIGHT = 0;
    double MAL02_TARA = 0;
    int MAL02_IO = 0;
    QDate MAL02_BRUT_WEIGHT_DATE;
    QTime MAL02_BRUT_WEIGHT_TIME;
    QDate MAL02_TARA_DATE;
    QTime MAL02_TARA_TIME;

    bool refused() const { return refusal.has_value(); }
};

inline const QString kIncorectOption = QStringLiteral("Incorect Option.");
inline constexpr int kIncorectOptionMs = 2000;

// Completes an open record: the heavier weighing is gross, the first on a tie. When the
// second is heavier the direction depends on the standard tare of the vehicle the station
// row shows now (asked only then, since reading it re-reads the row): above 0 gives 1,
// else -1. A record is empty (none current), without first weighing or already completed
// refuses with "Incorect Option.".
SecondWeighing secondWeighing(const std::optional<OpenRecord> &record, const WeightReading &weight,
                              const std::function<std::optional<double>()> &cardStandardTare, const QDateTime &now);

} // namespace core::weighing
