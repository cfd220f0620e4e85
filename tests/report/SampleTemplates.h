#pragma once

#include "report/ReportTemplate.h"

namespace report::test {

// A template that sets at least one non-default value of every kind of member.
ReportTemplate richTemplate();

// Title, page header, a group on GRP, one row per record, group footer, page footer, summary.
ReportTemplate listTemplate();

ReportObject textObject(const QString &name, double x, double y, double w, double h, const QString &text);

} // namespace report::test
