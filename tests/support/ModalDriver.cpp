/*
 * Each driver polls QApplication::activeModalWidget every 20 ms on single-shot timers parented to
 * its m_context. Only the driver held in the static s_current acts. Each new visible modal window
 * gets the next step, or, once the steps are used up, is closed and its title recorded.
 * whenModalShows and waitFor stand apart and use no driver.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <memory>

ModalDriver *ModalDriver::s_current = nullptr;

ModalDriver::~ModalDriver()
{
    // s_current is cleared only when it points at this driver, so destroying an older driver
    // leaves a newer one active.
    if (s_current == this)
        s_current = nullptr;
}

void ModalDriver::expect(QList<Step> steps)
{
    s_current = this;
    m_steps = std::move(steps);
    m_next = 0;
    m_repeat = false;
    m_lastWindow = nullptr;
    m_titles.clear();
    m_unexpected.clear();
    // Clears all earlier progress, so calling expect again starts the step list over.
    QTimer::singleShot(20, &m_context, [this] { poll(); });
}

void ModalDriver::answerEach(Step step)
{
    expect({std::move(step)});
    m_repeat = true;
}

void ModalDriver::poll()
{
    // The next look is due before a step runs: a step may open a window of its own.
    QTimer::singleShot(20, &m_context, [this] { poll(); });
    // An inactive driver keeps its timer chain going but does nothing, because poll reschedules
    // itself before this check.
    if (s_current != this)
        return;
    QWidget *window = QApplication::activeModalWidget();
    // m_lastWindow skips a window already handled on later polls, so each window gets exactly one
    // step. The QPointer turns null once that window is deleted.
    if (window && window != m_lastWindow.data() && window->isVisible()) {
        m_lastWindow = window;
        if (done()) {
            // A window nobody expected would block the test for ever.
            m_unexpected << window->windowTitle();
            window->close();
        } else {
            m_titles << window->windowTitle();
            const Step step = m_steps[m_next];
            // With m_repeat set, m_next stays at 0, so done() stays false and every window gets
            // the single step.
            if (!m_repeat)
                ++m_next;
            step(window);
        }
    }
}

ModalDriver::Step ModalDriver::click(const QString &buttonName)
{
    return [buttonName](QWidget *window) {
        auto *button = window->findChild<QAbstractButton *>(buttonName);
        // When no button has that object name, the step does nothing, but it still counts as used.
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    };
}

ModalDriver::Step ModalDriver::key(int key)
{
    return [key](QWidget *window) {
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key(key));
    };
}

ModalDriver::Step ModalDriver::waitToClose()
{
    return [](QWidget *) {};
}

void whenModalShows(std::function<void(QWidget *window)> act, bool popup)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), popup, tries] {
        QWidget *window = popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        // A window that never comes must not leave the timer running for ever.
        if (window || ++*tries > 200) {
            timer->stop();
            timer->deleteLater();
            if (window)
                act(window);
        }
    });
    timer->start();
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Waiting with processEvents and qWait lets the timers and posted events of the code under
        // test run between checks.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}
