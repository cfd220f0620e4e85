/*
 * Runs the scale simulator and probe programs, whose paths come from the VELMOR_SCALE_SIM and
 * VELMOR_SCALE_PROBE build definitions, and compares the lines the probe prints. Background keeps
 * a simulator running for one scope and ends it in its destructor. probeLines waits for a probe
 * that stops after its --count and splits its output. The probe is tried over a pseudo-terminal
 * pair, over TCP and on a capture file.
 */
#include "PtyPair.h"
#include "support/QStringPrinter.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

const QString kSim = QStringLiteral(VELMOR_SCALE_SIM);
const QString kProbe = QStringLiteral(VELMOR_SCALE_PROBE);

QStringList probeLines(QProcess &probe)
{
    // Waits up to 20 s. A probe that never reaches its count fails here, but its output is still
    // returned.
    EXPECT_TRUE(probe.waitForFinished(20000)) << "the probe ends after its count";
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    // Empty lines are dropped, so a trailing newline adds no entry.
    return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class Background
{
public:
    explicit Background(const QStringList &arguments)
    {
        // Simulator output goes straight to the test's own stdout and stderr instead of being
        // buffered.
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(kSim, arguments);
        m_process.waitForStarted(5000);
    }
    ~Background()
    {
        // Terminates first and kills only if the simulator has not ended within 3 s, then waits
        // briefly so it has finished before m_process is destroyed.
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

private:
    QProcess m_process;
};

TEST(ScaleTools, ProbeShowsTheSimulatorsStreamOverAPseudoTerminal)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isReady());
    // Each printed line is the packet, a tab, then the cut weight. In the fixed style, from 7 with
    // length 8 skips "ST,GS," and takes "+0012340".
    const struct
    {
        const char *style;
        QStringList station;
        const char *line;
    } cases[] = {
        {"stream", {"--begin", "#2", "--end", "#3", "--copy-from", "1", "--copy-length", "7"}, "+012340kg\t+012340"},
        {"fixed", {"--end", "#13+#10", "--copy-from", "7", "--copy-length", "8"}, "ST,GS,+0012340 kg\t+0012340"},
        {"query",
         {"--copy-from", "7", "--copy-length", "8", "--query", "#5", "--period", "50"},
         "ST,GS,+0012340 kg\t+0012340"},
    };
    for (const auto &c : cases) {
        Background sim({"--serial", pty.indicatorPath(), "--style", c.style, "--profile", "constant", "--weight",
                        "12340", "--rate", "20", "--loop"});
        QProcess probe;
        probe.start(kProbe, QStringList{"--serial", pty.stationPath(), "--count", "5"} + c.station);
        const QStringList lines = probeLines(probe);
        ASSERT_EQ(lines.size(), 5) << c.style;
        // The first packet may have begun before the probe opened the line.
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], QString::fromUtf8(c.line)) << c.style;
    }
}

TEST(ScaleTools, ProbeShowsTheSimulatorsMessagesOverTcp)
{
    // Listening on a system-chosen port and closing again yields a port that was free a moment
    // ago, for the probe to use.
    QTcpServer free;
    ASSERT_TRUE(free.listen(QHostAddress::LocalHost));
    const QString port = QString::number(free.serverPort());
    free.close();

    QProcess probe;
    probe.start(kProbe, {"--tcp", port, "--copy-from", "7", "--copy-length", "8", "--count", "5"});
    // The probe is started and confirmed before the simulator, which connects to that port.
    ASSERT_TRUE(probe.waitForStarted(5000));
    Background sim({"--tcp-connect", "127.0.0.1:" + port, "--style", "fixed", "--profile", "constant", "--weight",
                    "24360", "--rate", "20", "--loop"});
    const QStringList lines = probeLines(probe);
    ASSERT_EQ(lines.size(), 5);
    for (const QString &line : lines)
        EXPECT_EQ(line, QStringLiteral("ST,GS,+0024360 kg<CR><LF>\t+0024360"));
}

TEST(ScaleTools, ProbeReadsACapture)
{
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    capture.write("xx\x02+0012.50kg\x03\x02+ERR\tX\x1b\x03"
                  "zz\x02-0000.20kg\x03\x02"
                  "unfinished");
    capture.close();
    QProcess probe;
    probe.start(kProbe,
                {"--begin", "$02", "--end", "#3", "--copy-from", "2", "--copy-length", "7", capture.fileName()});
    // The packet with no number keeps the previous weight "0012.50". Control bytes print as <TAB>
    // and <0x1B>. Text outside the begin and end markers is skipped, and the trailing packet
    // without its end is not printed.
    EXPECT_EQ(probeLines(probe),
              (QStringList{"+0012.50kg\t0012.50", "+ERR<TAB>X<0x1B>\t0012.50", "-0000.20kg\t0000.20"}));

    QProcess limited;
    limited.start(kProbe,
                  {"--begin", "$02", "--end", "#3", "--copy-from", "2", "--copy-length", "7", "--count", "1",
                   capture.fileName()});
    // --count 1 stops after the first packet.
    EXPECT_EQ(probeLines(limited), QStringList{"+0012.50kg\t0012.50"});

    QProcess bad;
    // A marker whose text after '#' is not an integer makes the probe exit with a non-zero code
    // and that message.
    bad.start(kProbe, {"--begin", "#x", capture.fileName()});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_NE(bad.exitCode(), 0);
    EXPECT_TRUE(bad.readAllStandardError().contains("'x' is not a valid integer value"));
}

} // namespace
