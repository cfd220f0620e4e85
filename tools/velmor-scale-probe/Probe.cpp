/*
 * Feeds indicator output through a scale::ScaleLink and prints one line per handled packet: its
 * control text, a tab, then the link's weight text. Live input runs through the link and ends
 * through the finished signal. A capture is read and framed synchronously. Both stop once the line
 * count is reached.
 */
#include "Probe.h"

#include "ControlText.h"

#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"

namespace probe {

namespace {
// Small reads, as a serial line delivers them, so the framing bound acts as on the line.
constexpr qint64 kCaptureRead = 512;
} // namespace

Probe::Probe(const core::StationLinkSettings &settings, qint64 count, QObject *parent)
    : QObject(parent)
    , m_link(settings)
    , m_count(count)
{
    (void)m_out.open(stdout, QIODevice::WriteOnly);
    (void)m_err.open(stderr, QIODevice::WriteOnly);
    connect(&m_link, &scale::ScaleLink::packetHandled, this, &Probe::print);
    connect(&m_link, &scale::ScaleLink::error, this, [this](const QString &text) {
        m_err.write(("error: " + text + u'\n').toUtf8());
        m_err.flush();
    });
    // A start failure ends the run with status 1, while other link errors are only printed and the
    // run goes on.
    connect(&m_link, &scale::ScaleLink::startFailed, this, [this](const QString &text) {
        m_err.write((text + u'\n').toUtf8());
        m_err.flush();
        emit finished(1);
    });
}

void Probe::startLink()
{
    m_link.start();
    // A failed start, or a count of zero, is known right after start, so finished is emitted at
    // once.
    if (m_link.state() == scale::ScaleLink::State::Failed)
        emit finished(1);
    else if (countReached())
        emit finished(0);
}

void Probe::print(const QString &packet)
{
    // Packets after the count are dropped, so no more lines than the count are printed.
    if (countReached())
        return;
    ++m_lines;
    m_out.write((controlText(packet) + u'\t' + m_link.weightText() + u'\n').toUtf8());
    m_out.flush();
    if (countReached()) {
        m_link.stop();
        emit finished(0);
    }
}

// Returns 2 when the marker specs cannot be converted, and 0 at end of input or once the count is
// reached.
int Probe::runCapture(QIODevice &input)
{
    core::PacketFramer framer;
    try {
        framer.setMarkers(core::CharCodesToText(m_link.settings().GEN02_BEGIN_PACKET),
                          core::CharCodesToText(m_link.settings().GEN02_END_PACKET));
    } catch (const core::ConversionError &e) {
        m_err.write(("error: " + e.text() + u'\n').toUtf8());
        return 2;
    }
    QByteArray chunk;
    while (!countReached()) {
        chunk = input.read(kCaptureRead);
        if (chunk.isEmpty())
            break;
        framer.append(chunk, [&](QLatin1StringView packet) {
            // Lines are counted in print, so the count can be reached partway through a chunk. The
            // framer is then cleared and the rest of the chunk dropped.
            if (countReached())
                framer.clear();
            else
                m_link.ComDataPacket1Packet(QString(packet));
        });
    }
    return 0;
}

} // namespace probe
