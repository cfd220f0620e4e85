/*
 * Converts report templates to and from their stored bytes. save writes the JSON text, gzipped
 * when asked, and load tells the two forms apart by the gzip signature. The file helpers add an
 * optional password layer: saveToFile compresses first and then encrypts, and loadFromFile undoes
 * this in reverse, testing for encryption before load looks for gzip.
 */
#include "report/TemplateStorage.h"

#include "report/ExportFile.h"
#include "report/GzipCodec.h"
#include "report/ReportError.h"
#include "report/TemplateCipher.h"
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
    // The signature test decides the path, so plain text that happened to start with those two
    // bytes would be taken for gzip.
    if (GzipCodec::isGzip(stored))
        return TemplateJson::read(GzipCodec::decompress(stored));
    return TemplateJson::read(stored);
}

void TemplateStorage::saveToFile(const ReportTemplate &tmpl, const QString &path, bool compressed,
                                 const QString &password)
{
    const QByteArray stored = save(tmpl, compressed);
    ExportFile::write(path, password.isEmpty() ? stored : TemplateCipher::encrypt(stored, password));
}

ReportTemplate TemplateStorage::loadFromFile(const QString &path, const std::function<QString()> &askPassword)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("The template file \"%1\" could not be opened: %2").arg(path, file.errorString()));
    // Reading one byte past the limit is how an oversized file is detected without reading it all.
    const QByteArray bytes = file.read(GzipCodec::kMaxExpandedSize + 1);
    if (bytes.size() > GzipCodec::kMaxExpandedSize)
        throw ReportError(QStringLiteral("The template file \"%1\" is larger than %2 bytes.")
                              .arg(path)
                              .arg(GzipCodec::kMaxExpandedSize));
    if (!TemplateCipher::isEncrypted(bytes))
        return load(bytes);
    // An unset callback and an empty answer both end in the same error.
    const QString password = askPassword ? askPassword() : QString();
    if (password.isEmpty())
        throw ReportError(QStringLiteral("The template file \"%1\" is encrypted; it needs its password.").arg(path));
    // Decryption and parsing errors are rethrown with the file path in front of the original
    // message.
    try {
        return load(TemplateCipher::decrypt(bytes, password));
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("The template file \"%1\": %2").arg(path, e.message()));
    }
}

} // namespace report
