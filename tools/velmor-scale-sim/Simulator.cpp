/*
 * Simulates a weighing indicator. A repeating timer samples the truck profile at the elapsed time
 * and, unless the style is query, formats and sends each reading. In query style, bytes read from
 * the serial line are scanned for the query text, and each match is answered with the latest
 * sampled reading. Output goes to the serial port when it is open, otherwise to the TCP socket,
 * which is retried a second after a drop or a failed attempt. start must follow openSerial or
 * connectTcp; tick stops the run once the message count or one non-looping cycle is reached, then
 * emits finished.
 */
#include "Simulator.h"

#include "scale/IndicatorLine.h"

namespace sim {

namespace {
// Delay before a new connection attempt after the socket drops or a connect fails.
constexpr int kReconnectMs = 1000;
// A query answer waits at most this long for the rest of a query split over reads.
constexpr qsizetype kQueryBufferLimit = 1024;
} // namespace

Simulator::Simulator(const IndicatorFormat &format, const TruckProfile &profile, const Options &options,
                     QObject *parent)
    : QObject(parent)
    , m_format(format)
    , m_profile(profile)
    , m_options(options)
{
    // Whole milliseconds, never below 1: a rate of 5 gives 200 ms, while a rate of 3 gives 333 ms,
    // which is about 3.003 messages per second.
    m_timer.setInterval(std::max(1, int(1000 / m_options.ratePerSecond)));
    connect(&m_timer, &QTimer::timeout, this, &Simulator::tick);
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(kReconnectMs);
    // Reconnects use the host and port that connectTcp stored.
    connect(&m_reconnect, &QTimer::timeout, this, [this] { m_socket.connectToHost(m_host, m_port); });
    // The station may start after the indicator, or restart: keep trying.
    connect(&m_socket, &QTcpSocket::disconnected, &m_reconnect, qOverload<>(&QTimer::start));
    // errorOccurred also fires on a live connection, so the retry starts only when not connected;
    // a refused connect is tried again a second later.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            m_reconnect.start();
    });
    // Turns off send coalescing, so each short message goes out at once rather than waiting to be
    // joined with the next.
    connect(&m_socket, &QTcpSocket::connected, this,
            [this] { m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    // Serial input is always read; answerQueries throws it away unless the style is query.
    connect(&m_serial, &QSerialPort::readyRead, this, &Simulator::answerQueries);
}

bool Simulator::openSerial(const QString &device, int baudRate, QString &error)
{
    if (!scale::openIndicatorLine(m_serial, device, baudRate)) {
        error = m_serial.errorString();
        return false;
    }
    return true;
}

void Simulator::connectTcp(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
    // Returns at once; the outcome arrives as connected or errorOccurred, and send drops messages
    // until the socket is connected.
    m_socket.connectToHost(m_host, m_port);
}

void Simulator::start()
{
    // Profile time zero is this call, not construction.
    m_clock.start();
    // The first reading goes out immediately instead of one interval later.
    tick();
    m_timer.start();
}

bool Simulator::profileDone() const
{
    // With loop the profile never ends; otherwise it ends after one cycle, which is 19 s with the
    // profile's constants (4 + 2·3 + 3 + 6).
    return !m_options.loop && m_clock.elapsed() / 1000.0 >= TruckProfile::kCycleSeconds;
}

void Simulator::tick()
{
    // A count of -1 means no limit. In query style tick sends nothing, so only answers count
    // toward it.
    if ((m_options.count >= 0 && m_sent >= m_options.count) || profileDone()) {
        m_timer.stop();
        // Hand the last messages to the line before the program ends.
        if (m_serial.isOpen())
            m_serial.waitForBytesWritten(1000);
        if (m_socket.state() == QAbstractSocket::ConnectedState) {
            // Pushes buffered bytes to the socket before the disconnect request.
            m_socket.flush();
            m_socket.disconnectFromHost();
        }
        emit finished();
        return;
    }
    // Sampled in every style, so a query answer reports the reading of the latest tick.
    m_current = m_profile.at(m_clock.elapsed() / 1000.0);
    if (m_format.style() != IndicatorFormat::Style::Query)
        send(m_format.message(m_current.kg, m_current.stable));
}

void Simulator::answerQueries()
{
    // Bytes are read before the style check so the port's buffer is emptied even when they are
    // discarded.
    m_received.append(m_serial.readAll());
    if (m_format.style() != IndicatorFormat::Style::Query || m_options.query.isEmpty()) {
        m_received.clear();
        return;
    }
    qsizetype at;
    // Each complete occurrence is answered once, and everything up to its end is dropped: with
    // query "Q", the buffer "xQQ" gives two answers and is left empty.
    while ((at = m_received.indexOf(m_options.query)) >= 0) {
        m_received.remove(0, at + m_options.query.size());
        // Once the count is reached, queries are still consumed but not answered; the next tick
        // then ends the run.
        if (m_options.count < 0 || m_sent < m_options.count)
            send(m_format.message(m_current.kg, m_current.stable));
    }
    // If no match arrives within 1024 bytes, only the last query-length bytes are kept. That is
    // enough to complete a query split over reads.
    if (m_received.size() > kQueryBufferLimit)
        m_received = m_received.right(m_options.query.size());
}

void Simulator::send(const QByteArray &message)
{
    // The serial port takes precedence when it is open.
    QIODevice *device = m_serial.isOpen() ? static_cast<QIODevice *>(&m_serial) : &m_socket;
    // Dropped messages are not counted, so m_sent counts only bytes handed to a device.
    if (device == &m_socket && m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    device->write(message);
    ++m_sent;
}

} // namespace sim
