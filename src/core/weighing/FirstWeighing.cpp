/*
 * Decides a station's first weighing. It checks the station row's choices in a fixed order, then
 * takes either the vehicle's standard tare or the live scale weight, and stamps the record with
 * the given moment. weightRefusal is also the live-weight check that secondWeighing calls.
 */
#include "core/weighing/FirstWeighing.h"

namespace core::weighing {

std::optional<WeighingWarning> weightRefusal(const WeightReading &weight)
{
    // Only an indicator reading goes on to be parsed. The other two sources refuse with their own
    // texts, and a link failure has the link's error appended.
    switch (weight.source()) {
    case WeightReading::Source::NothingReceived: return WeighingWarning{kNoWeightYet, kNoWeightMs};
    case WeightReading::Source::LinkFailed: return WeighingWarning{kScaleLinkFailed + weight.error(), kNoWeightMs};
    case WeightReading::Source::Indicator: break;
    }
    // Delivered text that does not parse as a number, such as the display's placeholder, refuses
    // with that text appended.
    if (!weight.value())
        return WeighingWarning{kWeightNotANumber + weight.text(), kNoWeightMs};
    return std::nullopt;
}

FirstWeighing firstWeighing(const StationChoices &choices, std::optional<double> standardTare,
                            const WeightReading &weight, const QDateTime &now)
{
    FirstWeighing result;
    // Each refusal returns a result whose other fields still hold their defaults.
    auto refuse = [&](const QString &text) {
        result.refusal = WeighingWarning{text, kMissingChoiceMs};
        return result;
    };
    if (choices.SQL01_REPORT_NAME.isEmpty())
        return refuse(kReportNeedSelect);
    if (choices.GEN03_CAR_NO.isEmpty())
        return refuse(kCarNeedSelect);
    if (choices.GEN04_NAME.isEmpty())
        return refuse(kDriverNeedSelect);
    if (choices.GEN05_NAME.isEmpty())
        return refuse(kStoreNeedSelect);
    // Both company keys are needed, and either one being empty gives the same message.
    if (choices.CAR01_KEY1.isEmpty() || choices.CAR02_KEY.isEmpty())
        return refuse(kMainCompanyNeedSelect);

    // A tare of 0 or below counts as none; for example, 0 falls through to the live weight.
    if (standardTare && *standardTare > 0) {
        result.MAL02_WEIGHING1 = *standardTare;
        result.fromStandardTare = true;
    } else {
        // The standard tare needs no scale; only the live weight must really have come.
        if (const auto refusal = weightRefusal(weight)) {
            result.refusal = refusal;
            return result;
        }
        result.MAL02_WEIGHING1 = *weight.value();
    }
    // Date and time come from the one now, so both fields describe the same instant.
    result.MAL02_CR_DATE = now.date();
    result.MAL02_CR_TIME = now.time();
    return result;
}

} // namespace core::weighing
