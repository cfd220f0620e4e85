/*
 * Runs one background thread that, while any arm is outstanding, looks every 10 ms under the
 * shared mutex at elapsed time and resident memory, then sets the verdict and the engine's
 * interrupt flag. arm and disarm count nesting, so only the outermost pair starts a round and
 * clears the interrupt. After a second without work the thread blocks until the next arm.
 */
#include "report/ScriptWatchdog.h"

#include <QJSEngine>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace report {

namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(10);
// Without scripts for this long, the thread sleeps until the next one.
constexpr auto kIdleAfter = std::chrono::seconds(1);

qint64 residentBytes()
{
    long pages = 0;
    long resident = 0;
    // /proc/self/statm gives total and resident size in pages; 30000 resident pages of 4096 bytes
    // are 122880000 bytes. A failed open or read reports 0.
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? qint64(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

// m_thread is declared last, so every other member is set up before watch starts.
ScriptWatchdog::ScriptWatchdog(QJSEngine *engine) : m_engine(engine), m_thread([this] { watch(); })
{}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        // The flag is set under the lock so that watch, which checks it while holding the lock,
        // cannot miss it between its check and its wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScriptWatchdog::setBudget(const Budget &budget)
{
    const std::lock_guard lock(m_mutex);
    m_budget = budget;
}

ScriptWatchdog::Budget ScriptWatchdog::budget() const
{
    const std::lock_guard lock(m_mutex);
    return m_budget;
}

void ScriptWatchdog::arm()
{
    const std::lock_guard lock(m_mutex);
    if (m_depth++ == 0) {
        ++m_round;
        m_started = std::chrono::steady_clock::now();
        m_verdict = Verdict::InBudget;
    }
    // Waking the thread for every expression would cost more than the expressions.
    if (m_idle)
        m_wake.notify_all();
}

ScriptWatchdog::Verdict ScriptWatchdog::disarm()
{
    const std::lock_guard lock(m_mutex);
    const Verdict verdict = m_verdict;
    // Only the outermost disarm clears the interrupt, and only when the watch set it, so the
    // engine can run the next script.
    if (--m_depth == 0 && verdict != Verdict::InBudget)
        m_engine->setInterrupted(false);
    return verdict;
}

void ScriptWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    quint64 seenRound = 0;
    qint64 memoryLimit = 0;
    auto lastBusy = std::chrono::steady_clock::now();
    while (!m_stopping) {
        if (m_idle) {
            m_wake.wait(lock, [this] { return m_stopping || m_depth > 0; });
            m_idle = false;
            continue;
        }
        m_wake.wait_for(lock, kLookEvery);
        const auto now = std::chrono::steady_clock::now();
        if (m_depth == 0) {
            m_idle = now - lastBusy > kIdleAfter;
            continue;
        }
        lastBusy = now;
        if (m_round != seenRound) {
            seenRound = m_round;
            // The memory limit counts from the resident size at the round's first look, up to one
            // poll after arm, so only growth during the script counts against the byte budget.
            memoryLimit = residentBytes() + m_budget.bytes;
        }
        // Once a verdict is reached, the round is not checked again until the next arm.
        if (m_verdict != Verdict::InBudget)
            continue;
        if (now - m_started >= std::chrono::milliseconds(m_budget.milliseconds))
            m_verdict = Verdict::TooLong;
        else if (residentBytes() > memoryLimit)
            m_verdict = Verdict::TooMuchMemory;
        if (m_verdict != Verdict::InBudget)
            m_engine->setInterrupted(true);
    }
}

} // namespace report
