/*
 * Owns one ScaleLink and records, since its latest start, whether a weight arrived and whether a
 * start failure or error was reported; reading combines these flags. A start failure arms a
 * single-shot retry.
 */
#include "station/StationLink.h"

#include "scale/ScaleLink.h"

namespace station {

StationLink::StationLink(QObject *parent)
    : QObject(parent)
    , m_link(std::make_unique<scale::ScaleLink>(core::StationLinkSettings{}))
    , m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        // Rechecking skips the retry if the link was stopped or recovered meanwhile.
        if (m_running && m_link->state() == scale::ScaleLink::State::Failed)
            start();
    });
    connect(m_link.get(), &scale::ScaleLink::weightChanged, this, [this] { m_delivered = true; });
    const auto failed = [this](const QString &text) {
        m_failed = true;
        m_failure = text;
    };
    connect(m_link.get(), &scale::ScaleLink::startFailed, this, failed);
    // Only startFailed arms the retry; an error marks the reading failed but restarts nothing.
    connect(m_link.get(), &scale::ScaleLink::startFailed, m_retry, qOverload<>(&QTimer::start));
    connect(m_link.get(), &scale::ScaleLink::error, this, failed);
}

StationLink::~StationLink() = default;

bool StationLink::needsRestart(const core::StationLinkSettings &a, const core::StationLinkSettings &b)
{
    return a.isSerial() != b.isSerial() || a.GEN02_COM_PORTNO != b.GEN02_COM_PORTNO ||
        a.GEN02_BAUT_RATE != b.GEN02_BAUT_RATE || a.GEN02_BEGIN_PACKET != b.GEN02_BEGIN_PACKET ||
        a.GEN02_END_PACKET != b.GEN02_END_PACKET || a.GEN02_QUERY_TIME != b.GEN02_QUERY_TIME ||
        a.GEN02_TCP_PORTNO != b.GEN02_TCP_PORTNO || a.allowedPeers != b.allowedPeers;
}

void StationLink::apply(const core::StationLinkSettings &settings)
{
    // Settings are stored first so that start opens the link with them.
    const bool restart = !m_running || needsRestart(m_link->settings(), settings);
    m_link->updateSettings(settings);
    if (restart)
        start();
}

void StationLink::start()
{
    // Stopping first releases the previous port, and the flags are reset so earlier packets or
    // errors do not count for the new run.
    m_link->stop();
    m_delivered = false;
    m_failed = false;
    m_failure.clear();
    m_running = true;
    m_link->start();
    emit started();
}

void StationLink::stop()
{
    m_retry->stop();
    m_link->stop();
    m_running = false;
}

core::weighing::WeightReading StationLink::reading() const
{
    using core::weighing::WeightReading;
    // A failure outranks a delivered weight: one error after a packet makes reading report the
    // failure until the next start.
    if (!m_running)
        return WeightReading::nothingReceived();
    if (m_failed)
        return WeightReading::linkFailed(m_failure);
    if (!m_delivered)
        return WeightReading::nothingReceived();
    return WeightReading::delivered(m_link->weightText());
}

} // namespace station
