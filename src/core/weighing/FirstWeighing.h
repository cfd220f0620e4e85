#pragma once

#include "core/weighing/StationChoices.h"
#include "core/weighing/WeighingWarning.h"
#include "core/weighing/WeightReading.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace core::weighing {

// What a first weighing writes into the new record, or why it writes nothing.
struct FirstWeighing
{
    std::optional<WeighingWarning> refusal;
    double MAL02_WEIGHING1 = 0;
    // True when the vehicle's standard tare stands in for the live weight.
    bool fromStandardTare = false;
    QDate MAL02_CR_DATE;
    QTime MAL02_CR_TIME;
    // An open record that has no ticket yet.
    int MAL02_IO = 0;
    QString MAL02_ISPRINT = QStringLiteral("H");

    bool refused() const { return refusal.has_value(); }
};

inline const QString kReportNeedSelect = QStringLiteral("Report Need Select .");
inline const QString kCarNeedSelect = QStringLiteral("Car Need Select .");
inline const QString kDriverNeedSelect = QStringLiteral("Driver Need Select .");
inline const QString kStoreNeedSelect = QStringLiteral("Store Need Select .");
inline const QString kMainCompanyNeedSelect = QStringLiteral("Main Campany And Address Need Select .");
inline constexpr int kMissingChoiceMs = 4000;

inline const QString kNoWeightYet = QStringLiteral("No weight from the scale yet.");
inline const QString kScaleLinkFailed = QStringLiteral("Scale link failed: ");
inline const QString kWeightNotANumber = QStringLiteral("The scale's weight is no number: ");
inline constexpr int kNoWeightMs = 4000;

// The refusal for a live weight the indicator did not deliver, if any.
std::optional<WeighingWarning> weightRefusal(const WeightReading &weight);

// The checks of the station row's choices in their order (the first failing one is told),
// then the first weighing's value: the standard tare when above 0, else the live weight.
// standardTare is empty when the station row has no vehicle or the vehicle none.
FirstWeighing firstWeighing(const StationChoices &choices, std::optional<double> standardTare,
                            const WeightReading &weight, const QDateTime &now);

} // namespace core::weighing
