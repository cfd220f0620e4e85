#pragma once

#include "report/OutlineEntry.h"
#include "report/PreparedPage.h"
#include "report/ReportTemplate.h"

#include <QList>

#include <deque>
#include <memory>

namespace report {

// The pages a run produced, ready to paint or export. Items point into the template kept here.
struct PreparedReport
{
    std::shared_ptr<const ReportTemplate> tmpl;
    // Objects the run made for items of no template object (band backgrounds, cross table
    // cells); a deque keeps the items' pointers valid as it grows.
    std::shared_ptr<std::deque<ReportObject>> derived;
    QList<PreparedPage> pages;
    QList<OutlineEntry> outline;
};

} // namespace report
