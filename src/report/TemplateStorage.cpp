#include "report/TemplateStorage.h"

#include "report/GzipCodec.h"
#include "report/ReportError.h"
#include "report/TemplateJson.h"

#include <QFile>
#include <QSaveFile>

namespace report {

QByteArray TemplateStorage::save(const ReportTemplate &tmpl, bool compressed)
{
    const QByteArray text = TemplateJson::write(tmpl);
    return compressed ? GzipCodec::compress(text) : text;
}

ReportTemplate TemplateStorage::load(const QByteArray &stored)
{
    if (GzipCodec::isGzip(stored))
        return TemplateJson::read(GzipCodec::decompress(stored));
    return TemplateJson::read(stored);
}

void TemplateStorage::saveToFile(const ReportTemplate &tmpl, const QString &path)
{
    const QByteArray bytes = save(tmpl);
    // Written beside and renamed, so a failed save leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(
            QStringLiteral("The template could not be written to \"%1\": %2").arg(path, file.errorString()));
}

ReportTemplate TemplateStorage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("The template file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    return load(file.readAll());
}

} // namespace report
