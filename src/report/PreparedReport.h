#pragma once

#include "report/OutlineEntry.h"
#include "report/PreparedPage.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <memory>

namespace report {

// The pages a run produced, ready to paint or export. Items point into the template kept here.
struct PreparedReport
{
    std::shared_ptr<const ReportTemplate> tmpl;
    QList<PreparedPage> pages;
    QList<OutlineEntry> outline;
};

} // namespace report
