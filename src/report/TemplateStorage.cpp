#include "report/TemplateStorage.h"

#include "report/ExportFile.h"
#include "report/GzipCodec.h"
#include "report/ReportError.h"
#include "report/TemplateJson.h"

#include <QFile>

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
    ExportFile::write(path, save(tmpl));
}

ReportTemplate TemplateStorage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("The template file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(GzipCodec::kMaxExpandedSize + 1);
    if (bytes.size() > GzipCodec::kMaxExpandedSize)
        throw ReportError(QStringLiteral("The template file \"%1\" is larger than %2 bytes.")
                              .arg(path)
                              .arg(GzipCodec::kMaxExpandedSize));
    return load(bytes);
}

} // namespace report
