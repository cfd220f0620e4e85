#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace report {

// The stored form of a template: the bytes of the template column and of ".fr4" files.
class TemplateStorage
{
public:
    static QByteArray save(const ReportTemplate &tmpl, bool compressed = true);
    // Accepts the gzip form (first bytes 1F 8B) and the plain text; throws ReportError.
    static ReportTemplate load(const QByteArray &stored);

    static void saveToFile(const ReportTemplate &tmpl, const QString &path);
    static ReportTemplate loadFromFile(const QString &path);
};

} // namespace report
