#pragma once

#include "report/ReportObject.h"

#include <QList>
#include <QString>

namespace report {

struct Band
{
    enum class Kind { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, PageFooter, ReportSummary, Child };

    Kind kind = Kind::MasterData;
    QString name;
    double heightMm = 10;
    // Group header: the expression whose change starts a new group.
    QString condition;
    // Group footer: the name of its group header.
    QString group;
    // Printed right after this band, by name.
    QString child;
    bool startNewPage = false;
    bool reprintOnNewPage = false;
    // The band's background across the page body; gradientColor as for objects.
    QColor fillColor;
    QColor gradientColor;
    ReportObject::GradientDirection gradientDirection = ReportObject::GradientDirection::Vertical;
    QList<ReportObject> objects;

    bool operator==(const Band &) const = default;
};

} // namespace report
