#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QDialog;

// Acts on modal windows the way an operator does: each step waits until a modal window
// is on top, then runs. Steps run in order, one per window that appears. Only the driver
// that was given steps last acts, so that several programs in one test do not meet the
// windows of the others.
class ModalDriver
{
public:
    ~ModalDriver();

    using Step = std::function<void(QWidget *window)>;

    // Queues the steps; they run while the code under test waits in a modal loop.
    void expect(QList<Step> steps);
    // Answers every modal window that appears from now on with the same step.
    void answerEach(Step step);
    // Whether every step ran.
    bool done() const { return m_next >= m_steps.size(); }
    // Titles of the modal windows met, in order.
    QStringList titles() const { return m_titles; }
    // Titles of modal windows that appeared after the last step; each was closed.
    QStringList unexpected() const { return m_unexpected; }

    // Step helpers.
    static Step click(const QString &buttonName);
    static Step key(int key);
    static Step waitToClose();

private:
    void poll();

    QList<Step> m_steps;
    qsizetype m_next = 0;
    bool m_repeat = false;
    QPointer<QWidget> m_lastWindow;
    // Owns the polling timers, so that none outlives the driver.
    QObject m_context;
    QStringList m_titles;
    QStringList m_unexpected;
    static ModalDriver *s_current;
};

// A driver that answers each modal window appearing while it lives the same way.
class ModalWatch : public ModalDriver
{
public:
    explicit ModalWatch(Step act) { answerEach(std::move(act)); }
    // Modal windows answered so far.
    int seen() const { return int(titles().size()); }
};

// Runs `act` once on the next modal dialog (or popup menu) once it is up, as a user
// answering it; for a test that meets a single window.
void whenModalShows(std::function<void(QWidget *window)> act, bool popup = false);

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 10000);
