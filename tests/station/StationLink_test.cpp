/*
 * Tests StationLink, which owns a scale link and turns what it receives into a WeightReading. Each
 * test configures it through apply() with settings from tcp() and connects a local socket as the
 * indicator. It then spins the Qt event loop until the reading shows the expected text. The tests
 * cover what counts as a delivered weight, when new settings restart the link, and how a link
 * whose port was busy recovers.
 */
#include "scale/ScaleLink.h"
#include "station/StationLink.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using core::weighing::WeightReading;

namespace {

// Settings for a TCP listener on port "0" whose cut starts at from (1-based) and is length
// characters long. tcp(1, 6) turns " 12400 kg" into " 12400", and tcp(2, 5) turns " 13500 kg" into
// "13500".
core::StationLinkSettings tcp(int from, int length)
{
    core::StationLinkSettings s;
    s.GEN02_ACTIVE_PORT = QStringLiteral("T");
    s.GEN02_TCP_PORTNO = QStringLiteral("0");
    s.GEN02_COPY_FROM = from;
    s.GEN02_COPY_LENGTH = length;
    return s;
}

// An indicator connected to the station's listener.
class Indicator
{
public:
    // Connects to the listener on the local host; a failed connection is recorded without stopping
    // the test.
    explicit Indicator(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(m_socket.waitForConnected(5000));
    }
    void send(const char *message)
    {
        m_socket.write(message);
        m_socket.flush();
    }

private:
    QTcpSocket m_socket;
};

// Polls for up to 5 s while processing events; delivery and the exact text, spaces included, must
// both hold.
bool readingBecomes(station::StationLink &link, const QString &text)
{
    return QTest::qWaitFor([&] { return link.reading().isDelivered() && link.reading().text() == text; }, 5000);
}

} // namespace

TEST(StationLink, OnlyAWeightTheIndicatorSentIsDelivered)
{
    station::StationLink link;
    EXPECT_EQ(link.reading().source(), WeightReading::Source::NothingReceived);
    link.apply(tcp(1, 6));
    ASSERT_EQ(link.link().state(), scale::ScaleLink::State::Open);
    // The display's placeholder is no weight.
    EXPECT_EQ(link.link().weightText(), scale::ScaleLink::kInitialWeight);
    EXPECT_EQ(link.reading().source(), WeightReading::Source::NothingReceived);

    Indicator indicator(link.link().tcpPort());
    indicator.send("   0.0 kg\r\n");
    ASSERT_TRUE(readingBecomes(link, QStringLiteral("   0.0")));
    EXPECT_EQ(link.reading().value(), 0.0);
    // A message that is no number keeps the last weight.
    const int before = link.link().ReciveCount();
    indicator.send("ERR--- kg\r\n");
    // Waiting on the receive count proves the error message was processed; without it the
    // unchanged text could be checked before the message arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.link().ReciveCount() > before; }, 5000));
    EXPECT_EQ(link.reading().text(), QStringLiteral("   0.0"));
    indicator.send(" 12400 kg\r\n");
    ASSERT_TRUE(readingBecomes(link, QStringLiteral(" 12400")));
}

TEST(StationLink, ChangedSettingsRestartOnlyWhenTheLineChanges)
{
    station::StationLink link;
    int starts = 0;
    QObject::connect(&link, &station::StationLink::started, [&starts] { ++starts; });
    // The count of started signals tells a restart apart from a change applied to the running
    // link.
    link.apply(tcp(1, 6));
    const quint16 port = link.link().tcpPort();
    Indicator indicator(port);
    indicator.send(" 12400 kg\r\n");
    ASSERT_TRUE(readingBecomes(link, QStringLiteral(" 12400")));

    // A new cut applies to the next message on the running link.
    link.apply(tcp(2, 5));
    // Only the cut changed, so the link keeps its listener and port and the last reading stays
    // delivered.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(link.link().tcpPort(), port);
    EXPECT_TRUE(link.reading().isDelivered());
    indicator.send(" 13500 kg\r\n");
    ASSERT_TRUE(readingBecomes(link, QStringLiteral("13500")));

    // Another line restarts: what came before no longer counts, and a failure is told.
    core::StationLinkSettings serial = tcp(1, 6);
    // A serial line on a path that does not exist forces a restart whose failure replaces the
    // reading; the error text begins with that path.
    serial.GEN02_ACTIVE_PORT = QStringLiteral("S");
    serial.GEN02_COM_PORTNO = QStringLiteral("/dev/no-such-velmor-port");
    serial.GEN02_END_PACKET = QStringLiteral("#13+#10");
    link.apply(serial);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(link.reading().source(), WeightReading::Source::LinkFailed);
    EXPECT_TRUE(link.reading().error().startsWith(QStringLiteral("/dev/no-such-velmor-port ")))
        << link.reading().error().toStdString();

    // Back on TCP the link starts a third time and has received nothing yet.
    link.apply(tcp(1, 6));
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(link.reading().source(), WeightReading::Source::NothingReceived);
}

TEST(StationLink, ALinkThatCouldNotStartTriesAgainUntilThePortIsFree)
{
    // The holder keeps a port busy, so the station's listener cannot open on it.
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress::Any));
    core::StationLinkSettings settings = tcp(1, 6);
    settings.GEN02_TCP_PORTNO = QString::number(holder->serverPort());
    station::StationLink link;
    link.apply(settings);
    ASSERT_EQ(link.link().state(), scale::ScaleLink::State::Failed);
    EXPECT_EQ(link.reading().source(), WeightReading::Source::LinkFailed);

    // Freeing the port lets the retry open the link; waiting three retry periods leaves room for
    // more than one attempt.
    holder.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.link().state() == scale::ScaleLink::State::Open; },
                                3 * station::StationLink::kRetryMs));
    EXPECT_EQ(link.reading().source(), WeightReading::Source::NothingReceived);
    Indicator indicator(link.link().tcpPort());
    indicator.send(" 12400 kg\r\n");
    EXPECT_TRUE(readingBecomes(link, QStringLiteral(" 12400")));
}
