#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// The zip container of an OpenDocument file around its content.xml.
class OpenDocumentPackage
{
public:
    static QByteArray build(const QString &mediaType, const QByteArray &contentXml);
};

} // namespace report
