// From a TCP client's write to the weight being painted on the station's weight display, at
// 1,000 blocks per second over loopback, against a bare socket read painted on a plain label
// on the same loop, rounds alternating in this run. Every block counts: a block is shown when
// the display paints that block's weight or a later one (blocks that arrive together are cut
// as one packet, so the first of them stands for all).
//
// Beside the loop, probe threads of their own (one pinned to each processor, ordinary
// priority, no timer slack) sleep in 1 ms steps and note every wake later than kStallMs: a
// time the machine would not run an ordinary thread there. A watchdog samples the loop's
// thread every millisecond (its state, processor, system call, run and run-queue time from
// /proc/self/task), and each round reads the VM's steal time from /proc/stat. The figures
// over every block stay as they are; beside them stand the figures over the blocks whose way
// from send() to the paint did not overlap a stall a probe saw, and for each round's worst
// block what the machine and the loop were doing at that moment.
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
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 5000;
constexpr auto kInterval = std::chrono::microseconds(1000);
constexpr double kGoalMs = 5.0;
// A probe wake this much later than asked is a machine stall; an idle machine wakes it within
// a few tens of microseconds.
constexpr double kStallMs = 1.0;
constexpr auto kProbeStep = std::chrono::microseconds(1000);
constexpr auto kWatchStep = std::chrono::microseconds(1000);

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

timespec toTimespec(Clock::time_point t)
{
    // steady_clock is CLOCK_MONOTONIC here.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return {time_t(ns / 1000000000), long(ns % 1000000000)};
}

void sleepUntil(Clock::time_point t)
{
    const timespec at = toTimespec(t);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
}

std::string readProcFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A time some probe wanted to run and could not: from its planned wake to its actual one.
struct Stall
{
    Clock::time_point from;
    Clock::time_point to;
    int cpu;
};

// Sleeps in 1 ms steps pinned to one processor and notes how late it wakes.
class StallProbe
{
public:
    explicit StallProbe(int cpu) : m_cpu(cpu), m_thread([this] { run(); })
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(m_cpu, &set);
        m_pinned = pthread_setaffinity_np(m_thread.native_handle(), sizeof set, &set) == 0;
    }
    ~StallProbe()
    {
        m_stop = true;
        m_thread.join();
    }

    bool pinned() const { return m_pinned; }

    // The stalls seen between two moments, and the lateness of every wake there (ms).
    std::vector<Stall> stalls(Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<Stall> found;
        for (const Stall &s : m_stalls) {
            if (s.to > from && s.from < to)
                found.push_back(s);
        }
        return found;
    }
    std::vector<double> lateness(Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<double> found;
        for (const auto &[planned, late] : m_wakes) {
            if (planned >= from && planned < to)
                found.push_back(late);
        }
        return found;
    }

private:
    void run()
    {
        prctl(PR_SET_TIMERSLACK, 1UL);
        while (!m_stop) {
            const Clock::time_point planned = Clock::now() + kProbeStep;
            sleepUntil(planned);
            const Clock::time_point woke = Clock::now();
            const double late = ms(woke - planned);
            std::lock_guard lock(m_mutex);
            m_wakes.emplace_back(planned, late);
            if (late >= kStallMs)
                m_stalls.push_back({planned, woke, m_cpu});
        }
    }

    const int m_cpu;
    std::atomic<bool> m_stop = false;
    bool m_pinned = false;
    mutable std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, double>> m_wakes;
    std::vector<Stall> m_stalls;
    std::thread m_thread;
};

// One look at the loop's thread.
struct LoopSample
{
    Clock::time_point at;
    char state = '?';
    int cpu = -1;
    int syscall = -2; // -1: running in user space
    long long runNs = 0;
    long long waitNs = 0; // runnable, waiting for a processor
    std::vector<long long> stealTicks; // per processor, from /proc/stat
};

// The steal column of each processor's line in /proc/stat.
std::vector<long long> stealTicks(const std::string &stat)
{
    std::vector<long long> ticks;
    std::istringstream lines(stat);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("cpu", 0) != 0)
            break;
        if (line.size() < 4 || line[3] == ' ')
            continue;
        std::istringstream fields(line);
        std::string name;
        long long value = 0;
        fields >> name;
        // user nice system idle iowait irq softirq steal
        for (int n = 0; n < 8 && fields >> value; ++n) {}
        ticks.push_back(value);
    }
    return ticks;
}

// Samples the loop's thread every millisecond from /proc/self/task/<tid>.
class LoopWatchdog
{
public:
    explicit LoopWatchdog(pid_t tid)
        : m_stat(open("stat", tid))
        , m_schedstat(open("schedstat", tid))
        , m_syscall(open("syscall", tid))
        , m_procStat(::open("/proc/stat", O_RDONLY | O_CLOEXEC))
        , m_thread([this] { run(); })
    {}
    ~LoopWatchdog()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : {m_stat, m_schedstat, m_syscall, m_procStat})
            ::close(fd);
    }

    std::vector<LoopSample> samples(Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<LoopSample> found;
        for (size_t i = 0; i < m_samples.size(); ++i) {
            // One sample either side, so that deltas cover the whole span.
            const bool after = i + 1 < m_samples.size() && m_samples[i + 1].at >= from;
            const bool before = i == 0 || m_samples[i - 1].at <= to;
            if (after && before)
                found.push_back(m_samples[i]);
        }
        return found;
    }
    double cpuMs() const
    {
        std::lock_guard lock(m_mutex);
        return m_ownCpuMs;
    }

private:
    static int open(const char *name, pid_t tid)
    {
        return ::open(("/proc/self/task/" + std::to_string(tid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    }
    static std::string read(int fd)
    {
        char buffer[2048];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        return std::string(buffer, size_t(std::max<ssize_t>(0, n)));
    }

    LoopSample sample() const
    {
        LoopSample s;
        s.at = Clock::now();
        const std::string stat = read(m_stat);
        // Fields after the command's closing parenthesis: 3 is the state, 39 the processor.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int n = 3; fields >> field && n <= 39; ++n) {
            if (n == 3)
                s.state = field[0];
            else if (n == 39)
                s.cpu = std::atoi(field.c_str());
        }
        std::sscanf(read(m_schedstat).c_str(), "%lld %lld", &s.runNs, &s.waitNs);
        const std::string call = read(m_syscall);
        s.syscall = call.rfind("running", 0) == 0 ? -1 : std::atoi(call.c_str());
        s.stealTicks = stealTicks(read(m_procStat));
        return s;
    }

    void run()
    {
        auto next = Clock::now();
        while (!m_stop) {
            next += kWatchStep;
            sleepUntil(next);
            const LoopSample s = sample();
            rusage own{};
            getrusage(RUSAGE_THREAD, &own);
            std::lock_guard lock(m_mutex);
            m_samples.push_back(s);
            m_ownCpuMs = double(own.ru_utime.tv_sec + own.ru_stime.tv_sec) * 1e3 +
                double(own.ru_utime.tv_usec + own.ru_stime.tv_usec) / 1e3;
        }
    }

    const int m_stat;
    const int m_schedstat;
    const int m_syscall;
    const int m_procStat;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<LoopSample> m_samples;
    double m_ownCpuMs = 0;
    std::thread m_thread;
};

const char *syscallName(int nr)
{
    static const std::map<int, const char *> names = {
        {-1, "in user space"}, {0, "read"},         {1, "write"},      {7, "poll"},     {20, "writev"},
        {23, "select"},        {44, "sendto"},      {45, "recvfrom"},  {46, "sendmsg"}, {47, "recvmsg"},
        {202, "futex"},        {232, "epoll_wait"}, {270, "pselect6"}, {271, "ppoll"},  {281, "epoll_pwait"},
        {9, "mmap"},           {11, "munmap"},      {12, "brk"},       {16, "ioctl"},   {230, "clock_nanosleep"},
        {10, "mprotect"},      {28, "madvise"},     {3, "close"},      {257, "openat"}, {5, "fstat"}};
    const auto it = names.find(nr);
    return it == names.end() ? nullptr : it->second;
}

// The loop's thread over a span: time on a processor, time waiting for one, and what the
// samples found it doing, in order, repeats folded ("S poll x12").
struct LoopActivity
{
    double spanMs = 0; // from the sample before the span to the one after it
    double runMs = 0;
    double waitMs = 0;
    std::vector<double> stealMs; // per processor
    std::string states;
};

LoopActivity activity(const std::vector<LoopSample> &samples)
{
    LoopActivity a;
    if (samples.size() < 2)
        return a;
    a.spanMs = ms(samples.back().at - samples.front().at);
    a.runMs = double(samples.back().runNs - samples.front().runNs) / 1e6;
    a.waitMs = double(samples.back().waitNs - samples.front().waitNs) / 1e6;
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    for (size_t c = 0; c < samples.back().stealTicks.size() && c < samples.front().stealTicks.size(); ++c)
        a.stealMs.push_back(double(samples.back().stealTicks[c] - samples.front().stealTicks[c]) * tick);
    std::string last;
    int repeats = 0;
    const auto flush = [&] {
        if (repeats > 0)
            a.states += last + (repeats > 1 ? " x" + std::to_string(repeats) : "") + "; ";
    };
    for (const LoopSample &s : samples) {
        const char *name = syscallName(s.syscall);
        std::string what = std::string(1, s.state) + " " +
            (name ? std::string(name) : "syscall " + std::to_string(s.syscall)) + " cpu" + std::to_string(s.cpu);
        if (what == last) {
            ++repeats;
            continue;
        }
        flush();
        last = what;
        repeats = 1;
    }
    flush();
    return a;
}

// Steal per processor (ms) and processes' CPU pressure (ms some task waited), machine-wide.
struct MachineCounters
{
    std::vector<double> stealMs;
    double pressureMs = 0;
    long processInvoluntary = 0;
    long loopInvoluntary = 0;
};

MachineCounters machineNow()
{
    MachineCounters m;
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    for (long long ticks : stealTicks(readProcFile("/proc/stat")))
        m.stealMs.push_back(double(ticks) * tick);
    const std::string pressure = readProcFile("/proc/pressure/cpu");
    const auto total = pressure.find("total=");
    if (total != std::string::npos)
        m.pressureMs = std::atof(pressure.c_str() + total + 6) / 1e3;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    m.processInvoluntary = usage.ru_nivcsw;
    const std::string status = readProcFile("/proc/self/status");
    const auto loop = status.find("nonvoluntary_ctxt_switches:");
    if (loop != std::string::npos)
        m.loopInvoluntary = std::atol(status.c_str() + loop + 27);
    return m;
}

struct Run
{
    std::vector<Clock::time_point> sent = std::vector<Clock::time_point>(kBlocks);
    std::vector<Clock::time_point> planned = std::vector<Clock::time_point>(kBlocks);
    // Paints in order: when, and the block whose weight was on the label.
    std::vector<std::pair<Clock::time_point, int>> paints;
    int lastShown = -1;
    // Reads by the loop in order (the link notes them once handled): when, and the last whole
    // block in the read.
    std::vector<std::pair<Clock::time_point, int>> reads;
};

// Blocks are ten characters each; a read may end in a part of one.
void noteRead(Run &run, const QString &text)
{
    const qsizetype whole = text.size() / 10;
    bool ok = false;
    const int last = whole > 0 ? text.mid((whole - 1) * 10, 8).toInt(&ok) : -1;
    if (ok)
        run.reads.emplace_back(Clock::now(), last);
}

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

struct Quantiles
{
    double p50 = 0, p99 = 0, p999 = 0, max = 0;
    int counted = 0;
};

double quantile(const std::vector<double> &sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

Quantiles quantiles(std::vector<double> values)
{
    Quantiles q;
    std::sort(values.begin(), values.end());
    q.counted = int(values.size());
    if (values.empty())
        return q;
    q.p50 = quantile(values, 0.50);
    q.p99 = quantile(values, 0.99);
    q.p999 = quantile(values, 0.999);
    q.max = values.back();
    return q;
}

// One block's way from send() to the paint that showed it.
struct Block
{
    Clock::time_point sent;
    Clock::time_point shown;
    Clock::time_point read; // when the loop read it off the socket
    Clock::time_point planned;
    double latency = -1; // ms; -1 for never shown
    bool inStall = false; // a probe saw the machine stall during the way
};

struct Figures
{
    std::vector<Block> blocks;
    Quantiles all;
    Quantiles outsideStalls;
    int worstBlock = -1;
    int worstOutsideStalls = -1;
    int unseen = 0;
    double longestPaintGap = 0; // ms between two paints
    Clock::time_point from, to;
    MachineCounters before, after;
    double loopCpuMs = 0;
};

void summarise(Figures &f)
{
    std::vector<double> shown, outside;
    f.unseen = 0;
    for (const Block &b : f.blocks) {
        if (b.latency < 0) {
            ++f.unseen;
            continue;
        }
        shown.push_back(b.latency);
        if (!b.inStall)
            outside.push_back(b.latency);
    }
    f.all = quantiles(shown);
    f.outsideStalls = quantiles(outside);
}

bool overlaps(const std::vector<Stall> &stalls, Clock::time_point from, Clock::time_point to)
{
    return std::any_of(stalls.begin(), stalls.end(), [&](const Stall &s) { return s.to > from && s.from < to; });
}

std::vector<Stall> stallsBetween(const std::vector<std::unique_ptr<StallProbe>> &probes, Clock::time_point from,
                                 Clock::time_point to)
{
    std::vector<Stall> found;
    for (const auto &probe : probes) {
        const auto some = probe->stalls(from, to);
        found.insert(found.end(), some.begin(), some.end());
    }
    return found;
}

Figures figures(const Run &run, const std::vector<Stall> &stalls)
{
    Figures f;
    f.blocks.resize(kBlocks);
    double worst = -1, worstOutside = -1;
    size_t paint = 0, read = 0;
    for (int i = 0; i < kBlocks; ++i) {
        Block &b = f.blocks[size_t(i)];
        b.sent = run.sent[size_t(i)];
        b.planned = run.planned[size_t(i)];
        while (read < run.reads.size() && run.reads[read].second < i)
            ++read;
        if (read < run.reads.size())
            b.read = run.reads[read].first;
        while (paint < run.paints.size() && run.paints[paint].second < i)
            ++paint;
        if (paint == run.paints.size())
            continue;
        b.shown = run.paints[paint].first;
        b.latency = ms(b.shown - b.sent);
        b.inStall = overlaps(stalls, b.sent, b.shown);
        if (b.latency > worst) {
            worst = b.latency;
            f.worstBlock = i;
        }
        if (!b.inStall && b.latency > worstOutside) {
            worstOutside = b.latency;
            f.worstOutsideStalls = i;
        }
    }
    for (size_t p = 1; p < run.paints.size(); ++p)
        f.longestPaintGap = std::max(f.longestPaintGap, ms(run.paints[p].first - run.paints[p - 1].first));
    summarise(f);
    return f;
}

double threadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto tv = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return tv(usage.ru_utime) + tv(usage.ru_stime);
}

struct Instruments
{
    std::vector<std::unique_ptr<StallProbe>> probes;
    std::unique_ptr<LoopWatchdog> watchdog;
};

template<typename Start>
Figures measure(QLabel *label, const Instruments &instruments, Start start)
{
    Run run;
    std::atomic<bool> done = false;
    PaintWatch watch(label, run);
    label->setText(QStringLiteral("-"));
    const MachineCounters before = machineNow();
    const double cpuBefore = threadCpuMs();
    const Clock::time_point from = Clock::now();
    std::thread client = start(run, done);
    waitUntil(done);
    client.join();
    const Clock::time_point to = Clock::now();
    const double cpuAfter = threadCpuMs();
    const MachineCounters after = machineNow();
    label->removeEventFilter(&watch);
    Figures f = figures(run, stallsBetween(instruments.probes, from, to));
    f.from = from;
    f.to = to;
    f.before = before;
    f.after = after;
    f.loopCpuMs = cpuAfter - cpuBefore;
    return f;
}

Figures measureBareSocket(QLabel *label, const Instruments &instruments)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    Run *current = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [label, socket, &current] {
            const QString text = QString::fromUtf8(socket->readAll());
            noteRead(*current, text);
            label->setText(text.left(8));
        });
    });
    return measure(label, instruments, [&](Run &run, std::atomic<bool> &done) {
        current = &run;
        return std::thread(sendBlocks, server.serverPort(), std::ref(run), std::ref(done));
    });
}

Figures measureLink(widgets::WeightDisplay *display, const Instruments &instruments)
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
    return measure(display->weightLabel(), instruments, [&](Run &run, std::atomic<bool> &done) {
        QObject::connect(&link, &scale::ScaleLink::packetHandled, &link,
                         [&run](const QString &packet) { noteRead(run, packet); });
        return std::thread(sendBlocks, link.tcpPort(), std::ref(run), std::ref(done));
    });
}

void printRow(int round, const char *name, const Quantiles &q, int unseen)
{
    std::printf("%5d  %-44s %7.3f %7.3f %7.3f %8.3f %6d %6d\n", round, name, q.p50, q.p99, q.p999, q.max, q.counted,
                unseen);
}

double sum(const std::vector<double> &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// What the probes, the steal counters and the loop's thread say about a round and its worst block.
void explainRound(const char *path, const Figures &f, const Instruments &instruments)
{
    std::vector<double> steal;
    for (size_t c = 0; c < f.after.stealMs.size() && c < f.before.stealMs.size(); ++c)
        steal.push_back(f.after.stealMs[c] - f.before.stealMs[c]);
    const auto roundStalls = stallsBetween(instruments.probes, f.from, f.to);
    double longest = 0, stalled = 0;
    for (const Stall &s : roundStalls) {
        longest = std::max(longest, ms(s.to - s.from));
        stalled += ms(s.to - s.from);
    }
    int excluded = 0;
    for (const Block &b : f.blocks)
        excluded += b.latency >= 0 && b.inStall ? 1 : 0;
    const double wall = ms(f.to - f.from);
    std::printf("       %s: steal %.0f ms (", path, sum(steal));
    for (size_t c = 0; c < steal.size(); ++c)
        std::printf("%scpu%zu %.0f", c ? ", " : "", c, steal[c]);
    std::printf(") in %.0f ms; CPU pressure %.0f ms; probes: %zu stalls >= %.1f ms, longest %.2f ms, %.0f ms in all; "
                "%d blocks overlap one\n",
                wall, f.after.pressureMs - f.before.pressureMs, roundStalls.size(), kStallMs, longest, stalled,
                excluded);
    std::vector<double> late;
    for (const auto &probe : instruments.probes) {
        const auto some = probe->lateness(f.from, f.to);
        late.insert(late.end(), some.begin(), some.end());
    }
    const Quantiles q = quantiles(late);
    std::printf("       %s: probes woke late p50 %.3f p99 %.3f p99.9 %.3f max %.3f ms over %d wakes\n", path, q.p50,
                q.p99, q.p999, q.max, q.counted);
    std::printf("       %s: loop %.0f%% busy, taken off the processor %ld times (process %ld)\n", path,
                100.0 * f.loopCpuMs / wall, f.after.loopInvoluntary - f.before.loopInvoluntary,
                f.after.processInvoluntary - f.before.processInvoluntary);
}

double monotonicSeconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The longest time one probe could not run within a span.
double stalledWithin(const std::vector<Stall> &stalls, Clock::time_point from, Clock::time_point to)
{
    std::map<int, double> perCpu;
    for (const Stall &s : stalls)
        perCpu[s.cpu] += ms(std::min(s.to, to) - std::max(s.from, from));
    double longest = 0;
    for (const auto &[cpu, stalled] : perCpu)
        longest = std::max(longest, stalled);
    return longest;
}

// What took most of a block's way: the machine (a probe could not run, or the VM's processors
// were stolen), the loop's own work, or other threads holding the loop's processor.
std::string why(const Block &b, const std::vector<Stall> &stalls, const LoopActivity &a)
{
    if (b.latency < kGoalMs)
        return "within the goal";
    const double half = b.latency / 2;
    // The watchdog's figures cover a little more than the block's way.
    const double sampledHalf = std::max(half, a.spanMs / 2);
    const double stalled = stalledWithin(stalls, b.sent, b.shown);
    const double steal = a.stealMs.empty() ? 0 : *std::max_element(a.stealMs.begin(), a.stealMs.end());
    char text[200];
    // Steal first: the guest may count a stolen processor's time as its thread's run time.
    if (steal >= half)
        std::snprintf(text, sizeof text,
                      "the VM's processor was stolen: steal %.0f ms, a probe could not run for %.1f ms", steal,
                      stalled);
    else if (a.runMs >= sampledHalf)
        std::snprintf(text, sizeof text, "the loop's own work: it ran %.1f ms of it (steal %.0f ms)", a.runMs, steal);
    else if (stalled >= half)
        std::snprintf(text, sizeof text, "the machine: a probe could not run for %.1f ms of it (steal %.0f ms)",
                      stalled, steal);
    else if (a.waitMs >= sampledHalf)
        std::snprintf(text, sizeof text, "other threads held the loop's processor: it waited %.1f ms of it", a.waitMs);
    else
        std::snprintf(text, sizeof text, "not explained: probes stalled %.1f ms, the loop ran %.1f ms, waited %.1f ms",
                      stalled, a.runMs, a.waitMs);
    return text;
}

// Whether a probe saw the machine stall over a block's way, and what the loop's thread did then.
void explainBlock(const char *path, const char *which, const Figures &f, int index, const Instruments &instruments)
{
    if (index < 0)
        return;
    const Block &w = f.blocks[size_t(index)];
    std::printf("       %s: %s: block %d, %.3f ms (read %.3f ms after send(), painted %.3f ms after the read), "
                "monotonic %.6f-%.6f s, sender %.3f ms after its plan",
                path, which, index, w.latency, ms(w.read - w.sent), ms(w.shown - w.read), monotonicSeconds(w.sent),
                monotonicSeconds(w.shown), ms(w.sent - w.planned));
    const auto stalls = stallsBetween(instruments.probes, w.sent, w.shown);
    if (stalls.empty()) {
        std::printf(": no probe saw the machine stall then\n");
    } else {
        std::printf(": the machine stalled then:");
        for (const Stall &s : stalls)
            std::printf(" cpu%d %.2f ms late (from %+.2f ms)", s.cpu, ms(s.to - s.from), ms(s.from - w.sent));
        std::printf("\n");
    }
    const LoopActivity a = activity(instruments.watchdog->samples(w.sent, w.shown));
    std::printf("       %s: over %.2f ms of watchdog samples around it: steal", path, a.spanMs);
    for (size_t c = 0; c < a.stealMs.size(); ++c)
        std::printf(" cpu%zu %.0f ms", c, a.stealMs[c]);
    std::printf("; the loop ran %.2f ms, waited for a processor %.2f ms; seen: %s\n", a.runMs, a.waitMs,
                a.states.c_str());
    std::printf("       %s: why: %s\n", path, why(w, stalls, a).c_str());
}

void explainWorst(const char *path, const Figures &f, const Instruments &instruments)
{
    explainRound(path, f, instruments);
    explainBlock(path, "worst", f, f.worstBlock, instruments);
    if (f.worstOutsideStalls != f.worstBlock)
        explainBlock(path, "worst outside stalls", f, f.worstOutsideStalls, instruments);
}

// Where the time of every shown block went: the kernel and the scheduler up to the loop's
// read, and the loop from the read to the paint.
void printSplit(const char *path, const Figures &f)
{
    std::vector<double> toRead, toPaint;
    for (const Block &b : f.blocks) {
        if (b.latency < 0)
            continue;
        toRead.push_back(ms(b.read - b.sent));
        toPaint.push_back(ms(b.shown - b.read));
    }
    const Quantiles r = quantiles(toRead), p = quantiles(toPaint);
    std::printf("       %s, every block: send() to the read p50 %.3f p99 %.3f p99.9 %.3f max %.3f; the read to the "
                "paint p50 %.3f p99 %.3f p99.9 %.3f max %.3f\n",
                path, r.p50, r.p99, r.p999, r.max, p.p50, p.p99, p.p999, p.max);
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void printVerdicts(const Figures &link)
{
    std::printf("link p99.9 %.3f ms over every block of every round, goal under %.0f ms: %s\n", link.all.p999, kGoalMs,
                link.all.p999 < kGoalMs ? "met" : "NOT met");
    std::printf("link p99.9 %.3f ms over the blocks whose way to the paint overlapped no stall a probe saw "
                "(%d of %d shown blocks), goal under %.0f ms: %s\n",
                link.outsideStalls.p999, link.outsideStalls.counted, link.all.counted, kGoalMs,
                link.outsideStalls.p999 < kGoalMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    Instruments instruments;
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    for (int c = 0; c < cpus; ++c)
        instruments.probes.push_back(std::make_unique<StallProbe>(c));
    for (int c = 0; c < cpus; ++c) {
        if (!instruments.probes[size_t(c)]->pinned())
            std::printf("the probe for processor %d could not be pinned there; it runs where the system puts it\n", c);
    }
    instruments.watchdog = std::make_unique<LoopWatchdog>(gettid());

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
    std::printf("probes: one thread pinned to each of %ld processors sleeps in %.1f ms steps; a wake %.1f ms or more "
                "late is a machine stall\n",
                cpus, ms(kProbeStep), kStallMs);
    std::printf("%5s  %-44s %7s %7s %7s %8s %6s %6s\n", "round", "path", "p50", "p99", "p99.9", "max", "blocks",
                "unseen");
    Figures bareAll, linkAll;
    std::vector<Figures> linkRounds;
    std::vector<double> loads;
    for (int round = 1; round <= rounds; ++round) {
        const Figures b = measureBareSocket(&bareLabel, instruments);
        printRow(round, "bare socket read to a label", b.all, b.unseen);
        printRow(round, "  bare, blocks outside machine stalls", b.outsideStalls, b.unseen);
        explainWorst("bare", b, instruments);
        loads.push_back(loadAverage());
        const Figures l = measureLink(&display, instruments);
        printRow(round, "link to the weight display", l.all, l.unseen);
        printRow(round, "  link, blocks outside machine stalls", l.outsideStalls, l.unseen);
        explainWorst("link", l, instruments);
        bareAll.blocks.insert(bareAll.blocks.end(), b.blocks.begin(), b.blocks.end());
        linkAll.blocks.insert(linkAll.blocks.end(), l.blocks.begin(), l.blocks.end());
        linkRounds.push_back(l);
    }
    summarise(bareAll);
    summarise(linkAll);
    std::printf("\n");
    printRow(0, "all rounds: bare", bareAll.all, bareAll.unseen);
    printRow(0, "all rounds: link", linkAll.all, linkAll.unseen);
    printRow(0, "all rounds: bare, outside machine stalls", bareAll.outsideStalls, bareAll.unseen);
    printRow(0, "all rounds: link, outside machine stalls", linkAll.outsideStalls, linkAll.unseen);
    printSplit("bare", bareAll);
    printSplit("link", linkAll);
    std::printf("(outside machine stalls: only the blocks whose way from send() to the paint overlapped no stall a "
                "probe saw; no block is left out on any other ground)\n");
    std::printf("ratio link/bare over all rounds: p50 %.2fx, p99 %.2fx, p99.9 %.2fx\n",
                linkAll.all.p50 / bareAll.all.p50, linkAll.all.p99 / bareAll.all.p99,
                linkAll.all.p999 / bareAll.all.p999);
    printVerdicts(linkAll);

    const auto worst = std::max_element(linkRounds.begin(), linkRounds.end(),
                                        [](const Figures &a, const Figures &b) { return a.all.max < b.all.max; });
    const int worstRound = int(worst - linkRounds.begin()) + 1;
    std::printf("\nworst round of the link: %d, max %.3f ms at block %d; longest time between two paints %.3f ms; "
                "load average %.2f on %ld processors\n",
                worstRound, worst->all.max, worst->worstBlock, worst->longestPaintGap, loads[size_t(worstRound - 1)],
                cpus);
    explainWorst("link", *worst, instruments);
    std::printf("watchdog's own processor time %.0f ms\n", instruments.watchdog->cpuMs());
    return 0;
}
