#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>

namespace report {

// The template's text form: versioned JSON that leaves out values equal to their defaults.
class TemplateJson
{
public:
    static constexpr int kFormatVersion = 1;

    static QByteArray write(const ReportTemplate &tmpl);
    // Throws ReportError with line and column when the text does not parse.
    static ReportTemplate read(const QByteArray &text);
};

} // namespace report
