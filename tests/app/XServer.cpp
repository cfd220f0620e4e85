/*
 * Runs a private Xvfb process and keeps the display name it reports, so a test can point a program
 * at it and later kill it. The destructor calls kill(), so the server does not outlive the object.
 */
#include "XServer.h"

#include <QDeadlineTimer>

XServer::~XServer()
{
    kill();
}

bool XServer::start()
{
    // -displayfd writes the number of the display it took once it accepts connections.
    m_process.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1024x768x24")});
    if (!m_process.waitForStarted(5000))
        return false;
    // Allows up to 15 seconds for the first line, polling in 100 ms steps; the loop ends early if
    // the process exits.
    QDeadlineTimer deadline(15000);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    const QString number = QString::fromLatin1(m_process.readLine()).trimmed();
    // A reported "3" becomes ":3"; an empty line leaves no display, and start() returns false.
    m_display = number.isEmpty() ? QString() : QStringLiteral(":") + number;
    return !m_display.isEmpty();
}

void XServer::kill()
{
    // Returns at once when nothing runs, so calling kill() again or after a failed start does
    // nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}
