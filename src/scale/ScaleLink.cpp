/*
 * A link to a scale that owns at most one input, serial or TCP, as chosen by the settings. start
 * drops any earlier input and builds the new one, setting the state to Open or Failed. stop
 * deletes the input and sets the state to Closed. Packets from either input reach one of two
 * ComDataPacket1Packet overloads and then handlePacket. handlePacket counts each packet, keeps the
 * text outside the weight field, and emits the weight when WeightCutter extracts one.
 */
#include "scale/ScaleLink.h"

#include "core/scale/BaudRate.h"
#include "core/scale/ConversionError.h"
#include "core/scale/SerialPortName.h"
#include "scale/SerialInput.h"
#include "scale/TcpInput.h"

#include <QMetaMethod>

namespace scale {

ScaleLink::ScaleLink(const core::StationLinkSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_cutter(core::WeightCutter::localeDecimalSeparator())
{}

ScaleLink::~ScaleLink()
{
    stop();
}

// Only the query text reaches a running serial input. Other settings take effect the next time
// start builds an input, and start does nothing while the link is Open.
void ScaleLink::updateSettings(const core::StationLinkSettings &settings)
{
    m_settings = settings;
    if (m_serial)
        m_serial->setQuery(m_settings.GEN02_SEND_QUERY);
}

ScaleLink::Mode ScaleLink::mode() const
{
    return m_settings.isSerial() ? Mode::Serial : Mode::Tcp;
}

quint16 ScaleLink::tcpPort() const
{
    return m_tcp ? m_tcp->port() : 0;
}

int ScaleLink::tcpConnectionCount() const
{
    return m_tcp ? m_tcp->connectionCount() : 0;
}

bool ScaleLink::queriesRunning() const
{
    return m_serial && m_serial->queriesRunning();
}

void ScaleLink::start()
{
    // An open link is left alone, so changed settings need a stop first.
    if (m_state == State::Open)
        return;
    // A failed start leaves its input behind; the next attempt begins from nothing.
    stop();
    if (mode() == Mode::Serial)
        startSerial();
    else
        startTcp();
}

void ScaleLink::startSerial()
{
    m_serial = new SerialInput(this);
    // A direct connection makes each packet be handled in the thread that emits it, during the
    // emit.
    connect(m_serial, &SerialInput::packetReceived, this,
            qOverload<QLatin1StringView>(&ScaleLink::ComDataPacket1Packet), Qt::DirectConnection);
    connect(m_serial, &SerialInput::queryFailed, this, &ScaleLink::error);
    try {
        // Invalid packet markers give error rather than startFailed, with the conversion message.
        m_serial->setMarkers(m_settings.GEN02_BEGIN_PACKET, m_settings.GEN02_END_PACKET);
    } catch (const core::ConversionError &e) {
        m_state = State::Failed;
        emit error(e.text());
        return;
    }
    const QString device = core::serialDeviceName(m_settings.GEN02_COM_PORTNO);
    // When the port does not open, startFailed carries the configured port number and the port's
    // error text.
    if (!m_serial->open(device, core::baudRateFromText(m_settings.GEN02_BAUT_RATE))) {
        m_state = State::Failed;
        emit startFailed(m_settings.GEN02_COM_PORTNO + u' ' + m_serial->errorString());
        return;
    }
    m_serial->setQuery(m_settings.GEN02_SEND_QUERY);
    // The query is set before periodic querying starts, so the query text is in place before
    // querying begins.
    m_serial->startQueries(m_settings.GEN02_QUERY_TIME);
    m_state = State::Open;
}

void ScaleLink::startTcp()
{
    m_tcp = new TcpInput(this);
    connect(m_tcp, &TcpInput::blockReceived, this, qOverload<const QString &>(&ScaleLink::ComDataPacket1Packet));
    QString failure;
    try {
        // A listen failure and a ConversionError both end up in failure, and either one fails the
        // start with the configured TCP port.
        if (!m_tcp->listen(m_settings.GEN02_TCP_PORTNO, m_settings.allowedPeers))
            failure = m_tcp->errorString();
    } catch (const core::ConversionError &e) {
        failure = e.text();
    }
    if (!failure.isEmpty()) {
        m_state = State::Failed;
        emit startFailed(m_settings.GEN02_TCP_PORTNO + u' ' + failure);
        return;
    }
    m_state = State::Open;
}

void ScaleLink::stop()
{
    if (m_serial) {
        m_serial->close();
        // Disconnecting before deleteLater keeps a closing input from reaching this link. The
        // cleared pointer makes tcpPort and the counts report 0 and queriesRunning report false.
        m_serial->disconnect(this);
        m_serial->deleteLater();
        m_serial = nullptr;
    }
    if (m_tcp) {
        m_tcp->close();
        m_tcp->disconnect(this);
        m_tcp->deleteLater();
        m_tcp = nullptr;
    }
    m_state = State::Closed;
}

template<typename View>
void ScaleLink::handlePacket(View packet)
{
    // Every packet first updates the receive count.
    emit reciveCountChanged(m_counter.SayReciveCount());
    const int from = m_settings.GEN02_COPY_FROM;
    const int length = m_settings.GEN02_COPY_LENGTH;
    // The text after the weight field rarely changes: keep the one already shown.
    const View ignored = core::WeightCutter::ignoredText(packet, from, length);
    // The stored text is replaced only when it differs, but ignoreTextChanged is emitted for every
    // packet.
    if (m_ignoreText != ignored)
        m_ignoreText = ignored.toString();
    emit ignoreTextChanged(m_ignoreText);
    // weightChanged is emitted only when cut reports that it produced a weight into m_weightText.
    if (m_cutter.cut(packet, from, length, m_weightText))
        emit weightChanged(m_weightText);
}

void ScaleLink::ComDataPacket1Packet(const QString &Str)
{
    handlePacket(QStringView(Str));
    // A QString packet is already a copy, so packetHandled is emitted unconditionally.
    emit packetHandled(Str);
}

void ScaleLink::ComDataPacket1Packet(QLatin1StringView Str)
{
    handlePacket(Str);
    // Only a listener makes the packet worth a copy.
    if (isSignalConnected(QMetaMethod::fromSignal(&ScaleLink::packetHandled)))
        emit packetHandled(QString(Str));
}

} // namespace scale
