// From a TCP client's write to the weight being painted on the station's weight display, at
// 1,000 blocks per second over loopback, against a bare socket read painted on a plain label
// on the same loop, rounds alternating in this run. Every block counts: a block is shown when
// the display paints that block's weight or a later one (blocks that arrive together are cut
// as one packet, so the first of them stands for all).
// Usage: scale_latency_bench [ROUNDS]
#include "scale/ScaleLink.h"
#include "widgets/WeightDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 5000;
constexpr auto kInterval = std::chrono::microseconds(1000);
constexpr double kGoalMs = 5.0;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Run
{
    std::vector<Clock::time_point> sent = std::vector<Clock::time_point>(kBlocks);
    std::vector<Clock::time_point> planned = std::vector<Clock::time_point>(kBlocks);
    // Paints in order: when, and the block whose weight was on the label.
    std::vector<std::pair<Clock::time_point, int>> paints;
    int lastShown = -1;
};

// Writes kBlocks blocks "%08d\r\n" at the fixed rate from its own thread, as an indicator would.
void sendBlocks(quint16 port, Run &run, std::atomic<bool> &done)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::perror("connect");
        done = true;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto next = Clock::now();
    for (int i = 0; i < kBlocks; ++i) {
        std::this_thread::sleep_until(next);
        run.planned[size_t(i)] = next;
        next += kInterval;
        char block[16];
        const int size = std::snprintf(block, sizeof block, "%08d\r\n", i);
        run.sent[size_t(i)] = Clock::now();
        if (::send(fd, block, size_t(size), 0) != size)
            break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(fd);
    done = true;
}

// Notes each paint of the label and the block it shows.
class PaintWatch : public QObject
{
public:
    PaintWatch(QLabel *label, Run &run) : QObject(label), m_label(label), m_run(run)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint) {
            bool ok = false;
            const int block = m_label->text().left(8).toInt(&ok);
            if (ok && block > m_run.lastShown && block < kBlocks) {
                m_run.lastShown = block;
                m_run.paints.emplace_back(Clock::now(), block);
            }
        }
        return false;
    }

private:
    QLabel *m_label;
    Run &m_run;
};

void waitUntil(std::atomic<bool> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
}

struct Figures
{
    std::vector<double> latencies; // one per block, in block order; -1 for never shown
    double p50 = 0, p99 = 0, p999 = 0, max = 0;
    int worstBlock = -1;
    int unseen = 0;
    double longestPaintGap = 0; // ms between two paints
    double senderLateAtWorst = 0; // ms the sender wrote the worst block after its planned time
    long involuntarySwitches = 0; // the loop's thread taken off the processor
    double cpuMs = 0;
    double wallMs = 0;
};

double quantile(const std::vector<double> &sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

void summarise(Figures &f)
{
    std::vector<double> shown;
    for (double l : f.latencies) {
        if (l >= 0)
            shown.push_back(l);
    }
    std::sort(shown.begin(), shown.end());
    f.unseen = int(f.latencies.size() - shown.size());
    if (shown.empty())
        return;
    f.p50 = quantile(shown, 0.50);
    f.p99 = quantile(shown, 0.99);
    f.p999 = quantile(shown, 0.999);
    f.max = shown.back();
}

Figures figures(const Run &run)
{
    Figures f;
    f.latencies.assign(kBlocks, -1);
    size_t paint = 0;
    for (int i = 0; i < kBlocks; ++i) {
        while (paint < run.paints.size() && run.paints[paint].second < i)
            ++paint;
        if (paint == run.paints.size())
            break;
        f.latencies[size_t(i)] = ms(run.paints[paint].first - run.sent[size_t(i)]);
        if (f.latencies[size_t(i)] > f.max) {
            f.max = f.latencies[size_t(i)];
            f.worstBlock = i;
        }
    }
    for (size_t p = 1; p < run.paints.size(); ++p)
        f.longestPaintGap = std::max(f.longestPaintGap, ms(run.paints[p].first - run.paints[p - 1].first));
    if (f.worstBlock >= 0)
        f.senderLateAtWorst = ms(run.sent[size_t(f.worstBlock)] - run.planned[size_t(f.worstBlock)]);
    summarise(f);
    return f;
}

struct Usage
{
    long involuntary;
    double cpuMs;
    Clock::time_point at;
};

Usage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto tv = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {usage.ru_nivcsw, tv(usage.ru_utime) + tv(usage.ru_stime), Clock::now()};
}

template<typename Start>
Figures measure(QLabel *label, Start start)
{
    Run run;
    std::atomic<bool> done = false;
    PaintWatch watch(label, run);
    label->setText(QStringLiteral("-"));
    const Usage before = usageNow();
    std::thread client = start(run, done);
    waitUntil(done);
    client.join();
    const Usage after = usageNow();
    label->removeEventFilter(&watch);
    Figures f = figures(run);
    f.involuntarySwitches = after.involuntary - before.involuntary;
    f.cpuMs = after.cpuMs - before.cpuMs;
    f.wallMs = ms(after.at - before.at);
    return f;
}

Figures measureBareSocket(QLabel *label)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead,
                         [label, socket] { label->setText(QString::fromUtf8(socket->readAll()).left(8)); });
    });
    return measure(label, [&](Run &run, std::atomic<bool> &done) {
        return std::thread(sendBlocks, server.serverPort(), std::ref(run), std::ref(done));
    });
}

Figures measureLink(widgets::WeightDisplay *display)
{
    core::StationLinkSettings settings;
    settings.GEN02_ACTIVE_PORT = QStringLiteral("T");
    settings.GEN02_TCP_PORTNO = QStringLiteral("0");
    settings.GEN02_COPY_FROM = 1;
    settings.GEN02_COPY_LENGTH = 8;
    scale::ScaleLink link(settings);
    // As the station window wires it.
    QObject::connect(&link, &scale::ScaleLink::weightChanged, display, &widgets::WeightDisplay::setWeightText);
    link.start();
    return measure(display->weightLabel(), [&](Run &run, std::atomic<bool> &done) {
        return std::thread(sendBlocks, link.tcpPort(), std::ref(run), std::ref(done));
    });
}

void print(int round, const char *name, const Figures &f)
{
    std::printf("%5d  %-30s %7.3f %7.3f %7.3f %8.3f %6d\n", round, name, f.p50, f.p99, f.p999, f.max, f.unseen);
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QLabel bareLabel;
    bareLabel.resize(300, 80);
    bareLabel.show();
    widgets::WeightDisplay display;
    display.resize(500, 160);
    display.show();
    QApplication::processEvents();

    std::printf("%d blocks a round at 1000/s over loopback, %d rounds; ms from send() to the paint of its "
                "weight (or a later one)\n",
                kBlocks, rounds);
    std::printf("%5s  %-30s %7s %7s %7s %8s %6s\n", "round", "path", "p50", "p99", "p99.9", "max", "unseen");
    Figures bareAll, linkAll;
    std::vector<Figures> linkRounds;
    std::vector<double> loads;
    for (int round = 1; round <= rounds; ++round) {
        const Figures b = measureBareSocket(&bareLabel);
        print(round, "bare socket read to a label", b);
        loads.push_back(loadAverage());
        const Figures l = measureLink(&display);
        print(round, "link to the weight display", l);
        bareAll.latencies.insert(bareAll.latencies.end(), b.latencies.begin(), b.latencies.end());
        linkAll.latencies.insert(linkAll.latencies.end(), l.latencies.begin(), l.latencies.end());
        linkRounds.push_back(l);
    }
    summarise(bareAll);
    summarise(linkAll);
    print(0, "all rounds: bare", bareAll);
    print(0, "all rounds: link", linkAll);
    std::printf("ratio link/bare over all rounds: p50 %.2fx, p99 %.2fx, p99.9 %.2fx\n", linkAll.p50 / bareAll.p50,
                linkAll.p99 / bareAll.p99, linkAll.p999 / bareAll.p999);
    std::printf("link p99.9 %.3f ms over every block of every round, goal under %.0f ms: %s\n", linkAll.p999, kGoalMs,
                linkAll.p999 < kGoalMs ? "met" : "NOT met");

    const auto worst = std::max_element(linkRounds.begin(), linkRounds.end(),
                                        [](const Figures &a, const Figures &b) { return a.max < b.max; });
    const int worstRound = int(worst - linkRounds.begin()) + 1;
    const double busy = worst->wallMs > 0 ? 100.0 * worst->cpuMs / worst->wallMs : 0;
    std::printf("\nworst round of the link: %d, max %.3f ms at block %d\n", worstRound, worst->max, worst->worstBlock);
    std::printf("  longest time between two paints: %.3f ms; sender wrote that block %.3f ms after its plan\n",
                worst->longestPaintGap, worst->senderLateAtWorst);
    std::printf("  the loop's thread: %.0f%% busy, taken off the processor %ld times; load average %.2f on %ld "
                "cores\n",
                busy, worst->involuntarySwitches, loads[size_t(worstRound - 1)], sysconf(_SC_NPROCESSORS_ONLN));
    if (worst->max >= kGoalMs && busy < 50 && worst->involuntarySwitches > 0)
        std::printf("  why: the loop was mostly idle yet taken off the processor: other processes held the cores "
                    "when the block came, not work of the link\n");
    else if (worst->max >= kGoalMs)
        std::printf("  why: the loop itself was busy (%.0f%% of the round)\n", busy);
    else
        std::printf("  why: no stall past the goal; the worst block waited for one paint\n");
    return 0;
}
