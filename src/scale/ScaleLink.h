#pragma once

#include "core/scale/ReciveCounter.h"
#include "core/scale/StationLinkSettings.h"
#include "core/scale/WeightCutter.h"

#include <QLatin1StringView>
#include <QObject>
#include <QString>

namespace scale {

class SerialInput;
class TcpInput;

// The live weight of one station: a serial line or a TCP listener, chosen by the station
// row, feeding the weight text, the text after the weight field and the receive counter.
// It lives on the station window's thread; every signal arrives there in arrival order.
class ScaleLink : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Serial, Tcp };
    enum class State { Closed, Open, Failed };

    static inline const QString kInitialWeight = QStringLiteral("0.0");
    static inline const QString kInitialIgnore = QStringLiteral("*");

    explicit ScaleLink(const core::StationLinkSettings &settings, QObject *parent = nullptr);
    ~ScaleLink() override;

    // The copy position, length and query text apply from the next packet or tick; the
    // port settings only at the next start.
    void updateSettings(const core::StationLinkSettings &settings);
    const core::StationLinkSettings &settings() const { return m_settings; }

    void start();
    void stop();

    Mode mode() const;
    State state() const { return m_state; }
    QString weightText() const { return m_weightText; }
    QString ignoreText() const { return m_ignoreText; }
    int ReciveCount() const { return m_counter.ReciveCount(); }
    // The port actually listened on in TCP mode (useful when the row asks for port 0).
    quint16 tcpPort() const;
    int tcpConnectionCount() const;
    bool queriesRunning() const;

public slots:
    // One TCP block, or a packet from elsewhere.
    void ComDataPacket1Packet(const QString &Str);
    // One framed serial packet, cut as it came without a copy.
    void ComDataPacket1Packet(QLatin1StringView Str);

signals:
    void weightChanged(const QString &text);
    void ignoreTextChanged(const QString &text);
    void reciveCountChanged(int count);
    // After a packet or block has been fully handled.
    void packetHandled(const QString &packet);
    // A start failure, shown to the operator as a 4000 ms warning: port, a blank, the error.
    void startFailed(const QString &text);
    // Shown by the default error box: a malformed marker or a failed query.
    void error(const QString &text);

private:
    void startSerial();
    void startTcp();
    template<typename View>
    void handlePacket(View packet);

    core::StationLinkSettings m_settings;
    core::WeightCutter m_cutter;
    core::ReciveCounter m_counter;
    State m_state = State::Closed;
    SerialInput *m_serial = nullptr;
    TcpInput *m_tcp = nullptr;
    QString m_weightText = kInitialWeight;
    QString m_ignoreText = kInitialIgnore;
};

} // namespace scale
