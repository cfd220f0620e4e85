/*
 * Packs an OpenDocument file. It generates a manifest that lists the root media type and
 * content.xml, then zips the mimetype entry, the manifest and the content in that order, and
 * returns the archive bytes.
 */
#include "report/OpenDocumentPackage.h"

#include "report/ZipWriter.h"

namespace report {

QByteArray OpenDocumentPackage::build(const QString &mediaType, const QByteArray &contentXml)
{
    // The same media type fills the root file-entry, so it always matches the mimetype entry.
    const QByteArray manifest =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                       "manifest:version=\"1.2\">\n"
                       " <manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"%1\"/>\n"
                       " <manifest:file-entry manifest:full-path=\"content.xml\" "
                       "manifest:media-type=\"text/xml\"/>\n"
                       "</manifest:manifest>\n")
            .arg(mediaType)
            .toUtf8();
    ZipWriter zip;
    // The media type comes first and uncompressed so that tools can recognise the file.
    zip.add(QStringLiteral("mimetype"), mediaType.toUtf8(), false);
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest);
    zip.add(QStringLiteral("content.xml"), contentXml);
    return zip.archive();
}

} // namespace report
