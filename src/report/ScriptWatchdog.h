#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

namespace report {

// Stops a script that runs too long or takes too much memory: while armed, a thread of its
// own looks at the clock and at the process's resident memory, and interrupts the engine
// once either budget is spent.
class ScriptWatchdog
{
public:
    struct Budget
    {
        int milliseconds = 10000;
        qint64 bytes = qint64(512) * 1024 * 1024;
    };
    enum class Verdict { InBudget, TooLong, TooMuchMemory };

    explicit ScriptWatchdog(QJSEngine *engine);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    void setBudget(const Budget &budget);
    Budget budget() const;

    // Nested calls (a script function evaluating an expression) share the outer budget.
    void arm();
    // Ends the watch and says whether the engine was stopped and why.
    Verdict disarm();

private:
    void watch();

    QJSEngine *m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    Budget m_budget;
    int m_depth = 0;
    quint64 m_round = 0;
    std::chrono::steady_clock::time_point m_started;
    Verdict m_verdict = Verdict::InBudget;
    bool m_idle = true;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace report
