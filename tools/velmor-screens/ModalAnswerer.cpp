#include "ModalAnswerer.h"

#include <QApplication>
#include <QTimer>

#include <utility>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent)
{
    auto *timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &ModalAnswerer::look);
    timer->start();
}

void ModalAnswerer::answerNext(Answer answer)
{
    m_answer = std::move(answer);
}

void ModalAnswerer::look()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!m_answer || !window || window == m_last.data() || !window->isVisible())
        return;
    m_last = window;
    // Run outside the timer's own call: the answer may open a modal window of its own, and
    // the timer does not fire again until the call it is in has returned.
    QMetaObject::invokeMethod(
        this,
        [answer = std::exchange(m_answer, {}), target = QPointer<QWidget>(window)] {
            if (target)
                answer(target);
        },
        Qt::QueuedConnection);
}
