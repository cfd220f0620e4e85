/*
 * Declares the simulator object, which holds its own copies of the format, profile and options,
 * along with the serial port, socket, timers and the latest reading, and reports the end of a run
 * through finished.
 */
#pragma once

#include "IndicatorFormat.h"
#include "TruckProfile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

namespace sim {

// An indicator on a serial device or as a TCP client, sending the profile's weights.
class Simulator : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Messages per second; sets the send timer's interval.
        double ratePerSecond = 5;
        // Maximum number of messages to write; -1 means no limit.
        qint64 count = -1;
        bool loop = false;
        // Bytes that trigger one answer in query style; an empty query means nothing is ever
        // answered.
        QByteArray query;
    };

    Simulator(const IndicatorFormat &format, const TruckProfile &profile, const Options &options,
              QObject *parent = nullptr);

    bool openSerial(const QString &device, int baudRate, QString &error);
    void connectTcp(const QString &host, quint16 port);
    void start();

signals:
    void finished();

private:
    void tick();
    void answerQueries();
    void send(const QByteArray &message);
    bool profileDone() const;

    IndicatorFormat m_format;
    TruckProfile m_profile;
    Options m_options;
    QSerialPort m_serial;
    QTcpSocket m_socket;
    QString m_host;
    quint16 m_port = 0;
    QTimer m_timer;
    QTimer m_reconnect;
    QElapsedTimer m_clock;
    QByteArray m_received;
    // Counts only messages actually written to a device.
    qint64 m_sent = 0;
    // Stands until the first tick; a query before then is answered with 0 kg, stable.
    TruckProfile::Reading m_current{0, true};
};

} // namespace sim
