/*
 * Wraps the serial port for the station's indicator. Bytes from readyRead pass through the packet
 * framer, and each complete packet is emitted as a Latin-1 view, after which unread port input is
 * dropped. A repeating timer converts the query text on every tick and writes it out as single
 * bytes; startQueries arms it only for an open port with a nonempty query. setMarkers decides
 * where packets are cut, and close stops the timer and empties the framer before the port.
 */
#include "scale/SerialInput.h"

#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"
#include "scale/IndicatorLine.h"

namespace scale {

namespace {
// Long enough for a query at the slowest offered rate, short enough not to freeze the window.
constexpr int kWriteTimeoutMs = 2000;
} // namespace

SerialInput::SerialInput(QObject *parent) : QObject(parent)
{
    m_sendTimer.setSingleShot(false);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialInput::readBytes);
    connect(&m_sendTimer, &QTimer::timeout, this, &SerialInput::SendTimerTimer);
}

SerialInput::~SerialInput()
{
    close();
}

void SerialInput::setMarkers(const QString &beginPacket, const QString &endPacket)
{
    const QString start = core::CharCodesToText(beginPacket);
    const QString end = core::CharCodesToText(endPacket);
    m_framer.setMarkers(start, end);
}

bool SerialInput::open(const QString &device, int baudRate)
{
    if (!openIndicatorLine(m_port, device, baudRate))
        return false;
    // Pseudo-terminals and some adapters have no modem lines; that is no reason to refuse.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    return true;
}

QString SerialInput::errorString() const
{
    return m_port.errorString();
}

bool SerialInput::isOpen() const
{
    return m_port.isOpen();
}

void SerialInput::setQuery(const QString &spec)
{
    m_query = spec;
}

void SerialInput::startQueries(int periodMs)
{
    // A zero or negative period, an empty query or a closed port leaves the timer off, and
    // queriesRunning then reports false.
    if (m_port.isOpen() && !m_query.isEmpty() && periodMs > 0)
        m_sendTimer.start(periodMs);
}

bool SerialInput::queriesRunning() const
{
    return m_sendTimer.isActive();
}

void SerialInput::close()
{
    m_sendTimer.stop();
    // Partial packet text is dropped so that a reopened port frames afresh.
    m_framer.clear();
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::AllDirections);
        m_port.close();
    }
}

void SerialInput::readBytes()
{
    const QByteArray bytes = m_port.readAll();
    m_framer.append(bytes, [this](QLatin1StringView packet) {
        // Drop what the port holds beyond the framing buffer, so the next packet is fresh.
        m_port.clear(QSerialPort::Input);
        emit packetReceived(packet);
    });
}

void SerialInput::SendTimerTimer()
{
    // Stopped first and restarted only after a finished write, so a slow line never queues ticks;
    // each failure returns before the restart, which leaves queries off until startQueries runs
    // again.
    m_sendTimer.stop();
    QByteArray bytes;
    try {
        const QString text = core::CharCodesToText(m_query);
        bytes.reserve(text.size());
        // Only the low byte of each character is kept, e.g. a character with code 0x141 goes out
        // as 0x41.
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF));
    } catch (const core::ConversionError &e) {
        emit queryFailed(e.text());
        return;
    }
    if (!bytes.isEmpty()) {
        // A short write, or pending bytes not flushed within kWriteTimeoutMs, counts as a failure;
        // the wait blocks the thread for up to that long.
        if (m_port.write(bytes) != bytes.size() ||
            (m_port.bytesToWrite() > 0 && !m_port.waitForBytesWritten(kWriteTimeoutMs))) {
            emit queryFailed(m_port.errorString());
            return;
        }
    }
    // start() without an argument reuses the period given to startQueries.
    if (m_port.isOpen())
        m_sendTimer.start();
}

} // namespace scale
