#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace report {

// The stored form of a template: the bytes of the template column and of ".fr4" files.
class TemplateStorage
{
public:
    static QByteArray save(const ReportTemplate &tmpl, bool compressed = true);
    // Accepts the gzip form (first bytes 1F 8B) and the plain text; throws ReportError.
    static ReportTemplate load(const QByteArray &stored);

    // With a password the file is encrypted (TemplateCipher).
    static void saveToFile(const ReportTemplate &tmpl, const QString &path, bool compressed = true,
                           const QString &password = {});
    // askPassword is called only for an encrypted file.
    static ReportTemplate loadFromFile(const QString &path, const std::function<QString()> &askPassword = {});
};

} // namespace report
