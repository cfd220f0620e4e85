#pragma once

#include "core/scale/PacketFramer.h"

#include <QLatin1StringView>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

namespace scale {

// The indicator on a serial line: 8N1 without flow control, DTR and RTS held inactive,
// packets framed between the station's markers, and an optional periodic query.
class SerialInput : public QObject
{
    Q_OBJECT

public:
    explicit SerialInput(QObject *parent = nullptr);
    ~SerialInput() override;

    // Markers in the marker notation; throws core::ConversionError.
    void setMarkers(const QString &beginPacket, const QString &endPacket);
    bool open(const QString &device, int baudRate);
    QString errorString() const;
    bool isOpen() const;

    // The query is converted anew at every tick, so a changed text takes effect at once.
    void setQuery(const QString &spec);
    void startQueries(int periodMs);
    bool queriesRunning() const;

    // Empties both queues of an open port and closes it.
    void close();

signals:
    // Each framed packet, one character per byte. The view lives during the emission
    // only: connect directly.
    void packetReceived(QLatin1StringView packet);
    void queryFailed(const QString &text);

private:
    void readBytes();
    void SendTimerTimer();

    QSerialPort m_port;
    core::PacketFramer m_framer;
    QTimer m_sendTimer;
    QString m_query;
};

} // namespace scale
