#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Answers the next modal window as it comes up, from inside the modal loop that shows it.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget *window)>;

    explicit ModalAnswerer(QObject *parent = nullptr);

    // The answer for the next modal window that was not answered before.
    void answerNext(Answer answer);

private:
    void look();

    Answer m_answer;
    QPointer<QWidget> m_last;
};
