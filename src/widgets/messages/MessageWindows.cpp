/*
 * Runs the two message dialogs modally after a beep and turns their result into a bool; the
 * warning can also close itself through its StopTimer, which rejects.
 */
#include "widgets/messages/MessageWindows.h"

#include "widgets/messages/TEvetHayirMSGm.h"
#include "widgets/messages/TUyariMSG.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace widgets {

bool ShowWarningMsg(const QString &text, int milliseconds)
{
    TUyariMSG window;
    QApplication::beep();
    window.OkLabel->setText(text);
    // A duration of 0 or less leaves the timer idle, so the dialog waits for the operator.
    if (milliseconds > 0) {
        window.StopTimer->setInterval(milliseconds);
        window.StopTimer->start();
    }
    const int result = window.exec();
    window.StopTimer->stop();
    return result == QDialog::Accepted;
}

bool AskYesNoMsg(const QString &text)
{
    TEvetHayirMSGm window;
    QApplication::beep();
    window.OkLabel->setText(text);
    return window.exec() == QDialog::Accepted;
}

} // namespace widgets
