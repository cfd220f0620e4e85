/*
 * Drives ScaleLink in TCP mode against real loopback sockets and checks what it makes of the bytes
 * that clients send. Each test builds settings with tcpSettings and starts a link on port "0", so
 * the system picks a free port, which tcpPort() then reports. Clients are QTcpSocket objects made
 * by connectTo. The send helper writes one block and runs the event loop until ReciveCount
 * changes, so each block is taken as its own message before the next is written. Tests then read
 * weightText, ignoreText, connection counts, state, and the weightChanged and startFailed signals.
 */
#include "scale/ScaleLink.h"
#include "support/QStringPrinter.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using scale::ScaleLink;

// The port is passed as text because the link parses it itself; the start-failure test relies on
// this to feed empty, non-numeric and out-of-range values.
core::StationLinkSettings tcpSettings(const QString &port, int from, int length)
{
    core::StationLinkSettings s;
    s.GEN02_ACTIVE_PORT = QStringLiteral("T");
    s.GEN02_TCP_PORTNO = port;
    s.GEN02_COPY_FROM = from;
    s.GEN02_COPY_LENGTH = length;
    // Markers and queries belong to the serial line; TCP must ignore them.
    s.GEN02_BEGIN_PACKET = QStringLiteral("#2");
    s.GEN02_END_PACKET = QStringLiteral("#3");
    s.GEN02_SEND_QUERY = QStringLiteral("W");
    s.GEN02_QUERY_TIME = 10;
    return s;
}

class TcpLinkTest : public ::testing::Test
{
protected:
    // Fixes the default locale, so the weight checks do not depend on the machine's decimal
    // separator; TearDown restores the system locale for later tests.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    std::unique_ptr<QTcpSocket> connectTo(const ScaleLink &link)
    {
        auto socket = std::make_unique<QTcpSocket>();
        // tcpPort() is the port the link actually bound, not the "0" written in the settings.
        socket->connectToHost(QHostAddress::LocalHost, link.tcpPort());
        // A failed connect within 3 s is recorded, but the socket is still returned, so later
        // sends fail their own waits.
        EXPECT_TRUE(socket->waitForConnected(3000));
        return socket;
    }

    // Sends one block and lets the station take it whole before anything else is sent.
    static void send(QTcpSocket &socket, ScaleLink &link, const QByteArray &block)
    {
        // ReciveCount rises once per block taken. The helper waits for any change rather than a
        // given value, so it still works when a block is ignored but counted, as in the "ERROR"
        // case.
        const int before = link.ReciveCount();
        socket.write(block);
        socket.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return link.ReciveCount() != before; }, 3000));
    }
};

// One table row holds the 1-based cut position and length, the blocks sent in order, and the
// weight and ignored text expected after the last block.
struct BlockCase
{
    const char *name;
    int from;
    int length;
    QList<QByteArray> blocks;
    const char *weight;
    const char *ignore;
};

TEST_F(TcpLinkTest, OneClientBlocks)
{
    // Positions are 1-based. In "\x02+0012.50kg\x03" with from 3 and length 7, the 0x02 byte is
    // position 1 and '+' is position 2, so the weight is "0012.50" and the text from position 10
    // on, "kg\x03", is ignored. In the UTF-8 case the four leading bytes are two characters, so
    // position 3 is the '1'.
    const BlockCase cases[] = {
        {"leading blanks are kept", 1, 8, {"   12.50\r\n"}, "   12.50", "\r\n"},
        {"only the first message of a block counts",
         1,
         8,
         {"  120.00\r\n  130.00\r\n"},
         "  120.00",
         "\r\n  130.00\r\n"},
        {"a block whose cut is no number is ignored", 1, 8, {"   12.50\r\n", "  ERROR \r\n"}, "   12.50", "\r\n"},
        {"markers mean nothing over TCP", 3, 7, {"\x02+0012.50kg\x03"}, "0012.50", "kg\x03"},
        {"a bad byte becomes one replacement character", 2, 5, {"\xff 12.5"}, " 12.5", ""},
        {"a cut with a bad byte is ignored", 1, 4, {"12.5", "1\xfe.5"}, "12.5", ""},
        {"UTF-8 text counts characters, not bytes",
         3,
         4,
         {"\xc2\xb0\xc2\xb0"
          "12.5"},
         "12.5",
         ""},
    };
    for (const BlockCase &c : cases) {
        // A new link per case, so no weight or count carries over between cases.
        ScaleLink link(tcpSettings(QStringLiteral("0"), c.from, c.length));
        link.start();
        ASSERT_EQ(link.state(), ScaleLink::State::Open) << c.name;
        // The query fields are filled in, yet a TCP link must not start sending them.
        EXPECT_FALSE(link.queriesRunning());
        auto socket = connectTo(link);
        for (const QByteArray &block : c.blocks)
            send(*socket, link, block);
        EXPECT_EQ(link.weightText(), QString::fromUtf8(c.weight)) << c.name;
        EXPECT_EQ(link.ignoreText(), QString::fromUtf8(c.ignore)) << c.name;
        // Ignored blocks are still counted, so the count equals the number of blocks sent, not the
        // number of weights shown.
        EXPECT_EQ(link.ReciveCount(), c.blocks.size()) << c.name;
        EXPECT_EQ(socket->bytesAvailable(), 0) << "the station never answers";
    }
}

TEST_F(TcpLinkTest, SeveralClientsInterleaveAndTheLastWins)
{
    // A cut of 5 from position 1 takes each whole five-character block as the weight.
    ScaleLink link(tcpSettings(QStringLiteral("0"), 1, 5));
    // The spy is attached before start, so every emission is recorded.
    QSignalSpy weights(&link, &ScaleLink::weightChanged);
    link.start();
    auto a = connectTo(link);
    auto b = connectTo(link);
    auto c = connectTo(link);
    send(*a, link, "100.0");
    send(*b, link, "200.0");
    send(*a, link, "300.0");
    send(*c, link, "400.0");
    send(*b, link, "500.0");
    EXPECT_EQ(link.ReciveCount(), 5);
    EXPECT_EQ(link.weightText(), QStringLiteral("500.0"));
    QStringList shown;
    for (const QList<QVariant> &args : weights)
        shown.append(args.at(0).toString());
    // One emission per block, in the order the link received them, whichever client sent them.
    EXPECT_EQ(shown, (QStringList{"100.0", "200.0", "300.0", "400.0", "500.0"}));
}

TEST_F(TcpLinkTest, ClientThatDisconnectsMidwayLeavesTheLastValue)
{
    ScaleLink link(tcpSettings(QStringLiteral("0"), 1, 6));
    link.start();
    {
        auto first = connectTo(link);
        send(*first, link, "2340.0\r\n");
        // Bytes that are not flushed, followed by abort, which discards what is still buffered;
        // the link must keep the last full message as its weight.
        first->write("23");
        first->abort();
    }
    // The server side learns of the disconnect asynchronously, so the count is polled before it is
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.tcpConnectionCount() == 0; }, 3000));
    EXPECT_EQ(link.tcpConnectionCount(), 0);
    EXPECT_EQ(link.weightText(), QStringLiteral("2340.0"));
    // A new client after the drop must be accepted and must replace the weight.
    auto second = connectTo(link);
    send(*second, link, "2360.0\r\n");
    EXPECT_EQ(link.weightText(), QStringLiteral("2360.0"));
}

TEST_F(TcpLinkTest, StartFailuresAreReportedWithThePortText)
{
    // Holds a port open, so the link's attempt to listen on it fails.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any));
    const QString takenPort = QString::number(taken.serverPort());
    // Each expected text is the port text, a space, then the reason; for the empty port this
    // leaves a leading space.
    const struct
    {
        QString port;
        QString text;
    } cases[] = {
        {QString(), QStringLiteral(" '' is not a valid integer value")},
        {QStringLiteral("abc"), QStringLiteral("abc 'abc' is not a valid integer value")},
        {QStringLiteral("70000"), QStringLiteral("70000 70000 is not a valid port number")},
        {QStringLiteral("-1"), QStringLiteral("-1 -1 is not a valid port number")},
        {takenPort, QString()},
    };
    for (const auto &c : cases) {
        ScaleLink link(tcpSettings(c.port, 1, 4));
        QSignalSpy failures(&link, &ScaleLink::startFailed);
        link.start();
        EXPECT_EQ(link.state(), ScaleLink::State::Failed) << c.port.toStdString();
        ASSERT_EQ(failures.size(), 1) << c.port.toStdString();
        const QString text = failures.at(0).at(0).toString();
        // For the taken port the reason comes from the system, so only the "<port> " prefix and a
        // non-empty rest are checked.
        if (c.text.isEmpty())
            EXPECT_TRUE(text.startsWith(c.port + u' ') && text.size() > c.port.size() + 1) << text.toStdString();
        else
            EXPECT_EQ(text, c.text);
        link.stop();
    }
}

TEST_F(TcpLinkTest, PeersOutsideTheAllowedListAreRefused)
{
    const struct
    {
        QStringList allowed;
        bool accepted;
    } cases[] = {{{}, true},
                 {{"127.0.0.1"}, true},
                 {{"127.0.0.0/8"}, true},
                 {{"10.1.2.3"}, false},
                 {{"10.1.2.3", "::1", "192.168.0.0/16"}, false}};
    for (const auto &c : cases) {
        core::StationLinkSettings s = tcpSettings(QStringLiteral("0"), 1, 4);
        s.allowedPeers = c.allowed;
        ScaleLink link(s);
        link.start();
        ASSERT_EQ(link.state(), ScaleLink::State::Open);
        auto socket = connectTo(link);
        socket->write("12.5");
        socket->flush();
        // A refused peer never changes ReciveCount, so the send helper's wait would time out; a
        // fixed wait gives the link time to read instead.
        QTest::qWait(150);
        EXPECT_EQ(link.ReciveCount(), c.accepted ? 1 : 0) << c.allowed.join(u',').toStdString();
        // "0.0" is the weight text of a link that has taken nothing yet.
        EXPECT_EQ(link.weightText(), c.accepted ? QStringLiteral("12.5") : QStringLiteral("0.0"));
    }
    core::StationLinkSettings bad = tcpSettings(QStringLiteral("0"), 1, 4);
    // An entry that is neither an address nor a prefix makes start fail instead of being skipped.
    bad.allowedPeers = {QStringLiteral("scale-7")};
    ScaleLink link(bad);
    QSignalSpy failures(&link, &ScaleLink::startFailed);
    link.start();
    EXPECT_EQ(link.state(), ScaleLink::State::Failed);
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(TcpLinkTest, StopClosesEveryConnection)
{
    ScaleLink never(tcpSettings(QStringLiteral("0"), 1, 4));
    // stop on a link that never started is allowed and leaves it Closed.
    never.stop();
    EXPECT_EQ(never.state(), ScaleLink::State::Closed);

    ScaleLink link(tcpSettings(QStringLiteral("0"), 1, 4));
    link.start();
    // The port is read before stop because the test connects to it again afterwards.
    const quint16 port = link.tcpPort();
    auto a = connectTo(link);
    auto b = connectTo(link);
    send(*a, link, "12.5");
    link.stop();
    EXPECT_EQ(link.state(), ScaleLink::State::Closed);
    // The clients see the close asynchronously, so each one is polled.
    for (QTcpSocket *socket : {a.get(), b.get()}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 3000));
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    }
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(500)) << "nothing listens after stop";
    // Stopping keeps the last weight.
    EXPECT_EQ(link.weightText(), QStringLiteral("12.5"));
}

} // namespace
