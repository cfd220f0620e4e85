#pragma once

#include "report/Band.h"
#include "report/PageSettings.h"

#include <QList>
#include <QString>

namespace report {

// The whole template as plain data: the designer edits it, the engine reads it.
struct ReportTemplate
{
    QString name;
    PageSettings page;
    QList<Band> bands;

    const Band *findBand(const QString &bandName) const;
    const Band *firstBand(Band::Kind kind) const;
    QList<const Band *> bandsOf(Band::Kind kind) const;
    // prefix + the lowest number no band or object of the template uses yet.
    QString uniqueName(const QString &prefix) const;
    // The name of a band whose chain of child bands never ends, or a null text.
    QString bandInChildCycle() const;

    bool operator==(const ReportTemplate &) const = default;
};

} // namespace report
