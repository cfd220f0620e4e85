#pragma once

#include "core/scale/PacketFramer.h"
#include "core/scale/StationLinkSettings.h"
#include "scale/ScaleLink.h"

#include <QFile>
#include <QObject>

namespace probe {

// Prints each packet or block as the station would take it, and the display text after it.
class Probe : public QObject
{
    Q_OBJECT

public:
    Probe(const core::StationLinkSettings &settings, qint64 count, QObject *parent = nullptr);

    // Live input through the station's own link; finished() follows a failure or the count.
    void startLink();
    // A recorded byte stream, framed like serial input; returns the exit code.
    int runCapture(QIODevice &input);

signals:
    void finished(int exitCode);

private:
    void print(const QString &packet);
    bool countReached() const { return m_count >= 0 && m_lines >= m_count; }

    scale::ScaleLink m_link;
    qint64 m_count;
    qint64 m_lines = 0;
    QFile m_out;
    QFile m_err;
};

} // namespace probe
