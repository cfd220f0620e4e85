/*
 * Completes an open weighing record. After the record and live-weight checks, the heavier of the
 * two weighings becomes gross and the lighter becomes tare. Each side is stamped with the moment
 * it was weighed: now for the second weighing, and the record's creation time for the first.
 */
#include "core/weighing/SecondWeighing.h"

#include "core/weighing/FirstWeighing.h"

namespace core::weighing {

SecondWeighing secondWeighing(const std::optional<OpenRecord> &record, const WeightReading &weight,
                              const std::function<std::optional<double>()> &cardStandardTare, const QDateTime &now)
{
    SecondWeighing result;
    // Refused when there is no current record, when the record has no first weighing, or when it
    // already carries a gross weight.
    if (!record || !record->MAL02_WEIGHING1 || record->MAL02_BRUT_WEIGHT) {
        result.refusal = WeighingWarning{kIncorectOption, kIncorectOptionMs};
        return result;
    }
    if (const auto refusal = weightRefusal(weight)) {
        result.refusal = refusal;
        return result;
    }
    const double w1 = *record->MAL02_WEIGHING1;
    const double w2 = *weight.value();
    result.MAL02_WEIGHING2 = w2;
    // For example, a first weighing of 12000 and a second of 30000 give gross 30000, stamped now,
    // and tare 12000, stamped with the record's creation time. On a tie the else branch makes the
    // first weighing gross.
    if (w2 > w1) {
        result.MAL02_BRUT_WEIGHT = w2;
        result.MAL02_TARA = w1;
        // The callback is called only on this branch.
        const std::optional<double> tare = cardStandardTare();
        result.MAL02_IO = tare && *tare > 0 ? 1 : -1;
        result.MAL02_BRUT_WEIGHT_DATE = now.date();
        result.MAL02_BRUT_WEIGHT_TIME = now.time();
        result.MAL02_TARA_DATE = record->MAL02_CR_DATE;
        result.MAL02_TARA_TIME = record->MAL02_CR_TIME;
    } else {
        result.MAL02_BRUT_WEIGHT = w1;
        result.MAL02_TARA = w2;
        // When the first weighing is the heavier, the direction is 1 whatever the tare.
        result.MAL02_IO = 1;
        result.MAL02_BRUT_WEIGHT_DATE = record->MAL02_CR_DATE;
        result.MAL02_BRUT_WEIGHT_TIME = record->MAL02_CR_TIME;
        result.MAL02_TARA_DATE = now.date();
        result.MAL02_TARA_TIME = now.time();
    }
    return result;
}

} // namespace core::weighing
