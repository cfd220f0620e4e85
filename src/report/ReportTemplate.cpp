#include "report/ReportTemplate.h"

namespace report {

const Band *ReportTemplate::findBand(const QString &bandName) const
{
    for (const Band &band : bands) {
        if (band.name == bandName)
            return &band;
    }
    return nullptr;
}

const Band *ReportTemplate::firstBand(Band::Kind kind) const
{
    for (const Band &band : bands) {
        if (band.kind == kind)
            return &band;
    }
    return nullptr;
}

QList<const Band *> ReportTemplate::bandsOf(Band::Kind kind) const
{
    QList<const Band *> found;
    for (const Band &band : bands) {
        if (band.kind == kind)
            found.append(&band);
    }
    return found;
}

QString ReportTemplate::uniqueName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        bool used = false;
        for (const Band &band : bands) {
            used = used || band.name == candidate;
            for (const ReportObject &obj : band.objects)
                used = used || obj.name == candidate;
        }
        if (!used)
            return candidate;
    }
}

} // namespace report
