#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace report {

// A minimal ZIP archive (deflated entries, or stored where a format demands it, as the
// "mimetype" entry of OpenDocument files does).
class ZipWriter
{
public:
    void add(const QString &name, const QByteArray &data, bool compress = true);
    QByteArray archive() const;

private:
    struct Entry
    {
        QByteArray name;
        QByteArray stored;
        quint32 crc = 0;
        quint32 size = 0;
        bool deflated = false;
    };
    QList<Entry> m_entries;
};

} // namespace report
