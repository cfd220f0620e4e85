#pragma once

#include "core/scale/StationLinkSettings.h"
#include "core/weighing/WeightReading.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace scale {
class ScaleLink;
}

namespace station {

// The station's scale link and what it has delivered since it started: a weighing may take
// the live weight only when a packet came and the link has reported no error since. A link
// that could not start (a port held by another program for a moment) tries again every few
// seconds while the station runs.
class StationLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 3000;

    explicit StationLink(QObject *parent = nullptr);
    ~StationLink() override;

    // Starts the link, or takes changed settings: a change of the port, line, markers,
    // query period or link kind restarts it; the cut and the query text apply at once.
    void apply(const core::StationLinkSettings &settings);
    void stop();

    scale::ScaleLink &link() { return *m_link; }
    core::weighing::WeightReading reading() const;

signals:
    // The link was (re)started; a display shows its initial text again.
    void started();

private:
    static bool needsRestart(const core::StationLinkSettings &a, const core::StationLinkSettings &b);
    void start();

    std::unique_ptr<scale::ScaleLink> m_link;
    bool m_running = false;
    bool m_delivered = false;
    bool m_failed = false;
    QString m_failure;
    QTimer *m_retry;
};

} // namespace station
