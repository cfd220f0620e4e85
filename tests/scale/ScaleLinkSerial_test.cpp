/*
 * Tests the serial scale link over a pseudo-terminal pair. The link opens the station end, while
 * the test writes indicator data into the other end and reads back whatever the link sends. Each
 * test builds settings with serialSettings, starts the link, feeds or reads data, and then checks
 * the weight text, ignore text, receive count, state and signals. The fixture pins the C locale
 * for a fixed decimal point and requires socat to have made the pair. Markers and queries write a
 * byte value as #n, as the cases show: #2 for byte 2 and #13+#10 for CR LF.
 */
#include "PtyPair.h"
#include "scale/ScaleLink.h"
#include "support/QStringPrinter.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using scale::ScaleLink;

// Serial settings at 9600 baud; from is the copy position and length is the number of characters
// cut out as the weight.
core::StationLinkSettings serialSettings(const QString &port, const char *begin, const char *end, int from, int length)
{
    core::StationLinkSettings s;
    s.GEN02_ACTIVE_PORT = QStringLiteral("S");
    s.GEN02_COM_PORTNO = port;
    s.GEN02_BAUT_RATE = QStringLiteral("9600");
    s.GEN02_BEGIN_PACKET = QString::fromUtf8(begin);
    s.GEN02_END_PACKET = QString::fromUtf8(end);
    s.GEN02_COPY_FROM = from;
    s.GEN02_COPY_LENGTH = length;
    return s;
}

// Writes each piece as the indicator would, giving the station time to take it before the next.
void feed(const PtyPair &pty, const QList<QByteArray> &pieces)
{
    for (const QByteArray &piece : pieces) {
        pty.write(piece);
        // 40 ms between pieces lets the link take each one before the next arrives; the final 150
        // ms lets it finish the last.
        QTest::qWait(40);
    }
    QTest::qWait(150);
}

class SerialLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(m_pty.isReady()) << "socat could not make a pseudo-terminal pair";
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // One pair per test; ShowsTheWeightOfEachPacket also makes its own pair for each case.
    PtyPair m_pty;
};

// Holds the name, markers, copy position and length, the pieces written, and the expected weight
// text, ignore text and receive count.
struct SerialCase
{
    const char *name;
    const char *begin;
    const char *end;
    int from;
    int length;
    QList<QByteArray> pieces;
    const char *weight;
    const char *ignore;
    int count;
};

TEST_F(SerialLinkTest, ShowsTheWeightOfEachPacket)
{
    // Bytes that come before any start marker, including a long run, which must not be counted.
    const QByteArray garbage = QByteArray::fromHex("00ff7f80fe1b02") + QByteArray(3000, '\x81');
    // In the first case, cutting 7 characters from position 2 of "+0012.50kg" gives "0012.50" and
    // leaves "kg" as the ignore text. The starting texts "0.0" and "*" are expected where no
    // weight or ignore text is taken.
    const SerialCase cases[] = {
        {"markers 2 and 3", "#2", "#3", 2, 7, {"\x02+0012.50kg\x03"}, "0012.50", "kg", 1},
        {"a cut that is no number keeps the display",
         "#2",
         "#3",
         2,
         7,
         {"\x02+0012.50kg\x03", "\x02+ERR    kg\x03"},
         "0012.50",
         "kg",
         2},
        {"leading bytes before the start marker",
         "$02",
         "#13+#10",
         1,
         4,
         {QByteArray::fromHex("78780231322e350d0a")},
         "12.5",
         "",
         1},
        {"markers split over reads", "ST", "#13+#10", 1, 4, {"xxS", "T12", ".5\r", "\n"}, "12.5", "", 1},
        {"empty end marker never shows a weight", "", "", 1, 4, {QByteArray(3000, '5') + "\r\n"}, "0.0", "*", 0},
        {"garbage, then a good packet", "#2", "#3", 2, 7, {garbage, "\x03", "\x02+0000.40kg\x03"}, "0000.40", "kg", 1},
        {"endless data without an end marker, then a good packet",
         "#2",
         "#3",
         2,
         7,
         {"\x02" + QByteArray(20000, '9'), "\x02-0001.00kg\x03"},
         "0001.00",
         "kg",
         1},
        {"copy position 0 counts as 1", "", "#13+#10", 0, 4, {"12.5 t\r\n"}, "12.5", "5 t", 1},
        {"empty copy length: counter runs, display stays",
         "",
         "#13+#10",
         1,
         0,
         {"12.5\r\n", "13.5\r\n"},
         "0.0",
         "13.5",
         2},
    };
    // Each case gets a new pair and link, so no buffered bytes or counts carry over.
    for (const SerialCase &c : cases) {
        PtyPair pty;
        ASSERT_TRUE(pty.isReady());
        ScaleLink link(serialSettings(pty.stationPath(), c.begin, c.end, c.from, c.length));
        link.start();
        ASSERT_EQ(link.state(), ScaleLink::State::Open) << c.name;
        feed(pty, c.pieces);
        EXPECT_EQ(link.weightText(), QString::fromUtf8(c.weight)) << c.name;
        EXPECT_EQ(link.ignoreText(), QString::fromUtf8(c.ignore)) << c.name;
        EXPECT_EQ(link.ReciveCount(), c.count) << c.name;
    }
}

TEST_F(SerialLinkTest, CommaLocaleShowsAComma)
{
    // The German locale makes the weight use a comma: "0012.50" is shown as "0012,50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScaleLink link(serialSettings(m_pty.stationPath(), "#2", "#3", 2, 7));
    QSignalSpy weights(&link, &ScaleLink::weightChanged);
    link.start();
    feed(m_pty, {"\x02+0012.50kg\x03"});
    ASSERT_EQ(weights.size(), 1);
    EXPECT_EQ(weights.at(0).at(0).toString(), QStringLiteral("0012,50"));
}

TEST_F(SerialLinkTest, QueryTimerWritesTheQueryAndTheAnswerIsShown)
{
    // Cutting 8 characters from position 7 of "ST,GS,+0024360 kg" gives "+0024360".
    core::StationLinkSettings s = serialSettings(m_pty.stationPath(), "", "#13+#10", 7, 8);
    // "W+#13" becomes the two bytes W and CR, sent every 50 ms.
    s.GEN02_SEND_QUERY = QStringLiteral("W+#13");
    s.GEN02_QUERY_TIME = 50;
    ScaleLink link(s);
    link.start();
    ASSERT_TRUE(link.queriesRunning());
    const QByteArray sent = m_pty.readFor(600);
    // At least 4 queries must arrive in 600 ms, and a size of twice the count means only whole
    // two-byte queries were sent.
    EXPECT_GE(sent.count("W\r"), 4) << sent.toStdString();
    EXPECT_EQ(sent.count("W\r") * 2, sent.size()) << "nothing but whole queries";

    m_pty.write("ST,GS,+0024360 kg\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.ReciveCount() == 1; }, 2000));
    EXPECT_EQ(link.weightText(), QStringLiteral("+0024360"));

    // A changed query text is read at the next tick.
    s.GEN02_SEND_QUERY = QStringLiteral("#5");
    link.updateSettings(s);
    // The first 100 ms drains queries still sent with the old text; what follows must be byte 5
    // only.
    m_pty.readFor(100);
    const QByteArray later = m_pty.readFor(300);
    EXPECT_TRUE(later.size() > 0 && later.count('\x05') == later.size()) << later.toHex().toStdString();
}

TEST_F(SerialLinkTest, QueryTimerOffWithoutTextOrPeriod)
{
    const struct
    {
        const char *query;
        int period;
    } cases[] = {{"", 100}, {"W", 0}, {"W", -5}};
    for (const auto &c : cases) {
        core::StationLinkSettings s = serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4);
        s.GEN02_SEND_QUERY = QString::fromUtf8(c.query);
        s.GEN02_QUERY_TIME = c.period;
        ScaleLink link(s);
        link.start();
        ASSERT_EQ(link.state(), ScaleLink::State::Open);
        EXPECT_FALSE(link.queriesRunning()) << c.query << " " << c.period;
        EXPECT_TRUE(m_pty.readFor(250).isEmpty());
    }
}

TEST_F(SerialLinkTest, MalformedQueryStopsTheTimerForGood)
{
    core::StationLinkSettings s = serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4);
    // "#x" has no number after #, so the query cannot be built.
    s.GEN02_SEND_QUERY = QStringLiteral("W+#x");
    s.GEN02_QUERY_TIME = 30;
    ScaleLink link(s);
    QSignalSpy errors(&link, &ScaleLink::error);
    link.start();
    EXPECT_TRUE(m_pty.readFor(400).isEmpty());
    // Over 400 ms at a 30 ms period the error still comes only once.
    ASSERT_EQ(errors.size(), 1) << "the error is shown once";
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("'x' is not a valid integer value"));
    EXPECT_FALSE(link.queriesRunning());
    // The link itself goes on.
    m_pty.write("12.5\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.ReciveCount() == 1; }, 2000));
    EXPECT_EQ(link.weightText(), QStringLiteral("12.5"));
}

TEST_F(SerialLinkTest, MalformedMarkerKeepsThePortClosed)
{
    // The port stays closed: the state is Failed, error fires once, and startFailed stays silent.
    ScaleLink link(serialSettings(m_pty.stationPath(), "#x", "#3", 1, 4));
    QSignalSpy errors(&link, &ScaleLink::error);
    QSignalSpy failures(&link, &ScaleLink::startFailed);
    link.start();
    EXPECT_EQ(link.state(), ScaleLink::State::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(failures.size(), 0);
    m_pty.write("\x02"
                "12.5\x03");
    QTest::qWait(150);
    // With the port closed, the packet written is never counted.
    EXPECT_EQ(link.ReciveCount(), 0);
    link.stop();
    EXPECT_EQ(link.state(), ScaleLink::State::Closed);
}

TEST_F(SerialLinkTest, PortThatCannotOpenIsReportedWithItsName)
{
    // The first link holds the station end so that opening it a second time fails.
    ScaleLink first(serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4));
    first.start();
    ASSERT_EQ(first.state(), ScaleLink::State::Open);

    const QString missing = m_pty.stationPath() + QStringLiteral("-missing");
    // A path that does not exist, an end already taken, and a device that is no serial port must
    // each fail.
    for (const QString &port : {missing, m_pty.stationPath(), QStringLiteral("/dev/null")}) {
        ScaleLink link(serialSettings(port, "", "#13+#10", 1, 4));
        QSignalSpy failures(&link, &ScaleLink::startFailed);
        link.start();
        EXPECT_EQ(link.state(), ScaleLink::State::Failed) << port.toStdString();
        ASSERT_EQ(failures.size(), 1) << port.toStdString();
        const QString text = failures.at(0).at(0).toString();
        // The message starts with the port name and a space, and has more text after it.
        EXPECT_TRUE(text.startsWith(port + u' ') && text.size() > port.size() + 1) << text.toStdString();
        link.stop();
    }
    // The port that is taken still serves its first owner.
    m_pty.write("12.5\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.ReciveCount() == 1; }, 2000));
    EXPECT_EQ(first.weightText(), QStringLiteral("12.5"));
}

TEST_F(SerialLinkTest, StopsCleanlyInEveryState)
{
    {
        // stop on a link that was never started leaves it Closed.
        ScaleLink never(serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4));
        never.stop();
        EXPECT_EQ(never.state(), ScaleLink::State::Closed);
    }
    ScaleLink link(serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4));
    link.start();
    link.stop();
    // A second stop keeps the state Closed.
    link.stop();
    EXPECT_EQ(link.state(), ScaleLink::State::Closed);
    // The port is free again for the next opening of the window.
    ScaleLink again(serialSettings(m_pty.stationPath(), "", "#13+#10", 1, 4));
    again.start();
    EXPECT_EQ(again.state(), ScaleLink::State::Open);
}

} // namespace
