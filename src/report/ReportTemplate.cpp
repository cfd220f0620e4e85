/*
 * Looks up the template's bands in list order: by name, by the first or every band of a kind, a
 * fresh name for a new band or object, and a check that every chain of child bands ends. Returned
 * bands point into bands, so a change to that list can leave them dangling.
 */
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

// Counts up from 1 and tests each candidate against band and object names alike, so with "Memo1"
// and "Memo2" taken, the prefix "Memo" gives "Memo3".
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

QString ReportTemplate::bandInChildCycle() const
{
    // Each band is tried as a start in turn, and the first whose chain runs past the band count is
    // named. That band may lead into a cycle rather than sit on one.
    for (const Band &start : bands) {
        const Band *band = &start;
        // A chain longer than the list of bands has met one of them twice.
        for (qsizetype steps = 0; band && !band->child.isEmpty(); ++steps) {
            if (steps >= bands.size())
                return start.name.isNull() ? QStringLiteral("") : start.name;
            // A child name that matches no band ends the chain, because findBand returns null.
            band = findBand(band->child);
        }
    }
    return {};
}

} // namespace report
