/*
 * Runs socat to join two raw pseudo-terminals, linked as station and indicator inside a temporary
 * directory, and keeps the indicator end open as a non-blocking descriptor. The constructor waits
 * for socat and for both links, and leaves the descriptor at -1 on any timeout; isReady reports
 * exactly that. write and readFor work only on that descriptor. readFor also runs the event loop,
 * so a link living on the same thread can send and receive meanwhile.
 */
#include "PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=%1").arg(indicatorPath()),
                   QStringLiteral("pty,raw,echo=0,link=%1").arg(stationPath())});
    // Allows up to five seconds for socat to start and five more for both links to appear.
    if (!m_socat.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(5000);
    while (!(QFileInfo::exists(stationPath()) && QFileInfo::exists(indicatorPath()))) {
        if (deadline.hasExpired())
            return;
        QThread::msleep(10);
    }
    // O_NONBLOCK keeps write and read from blocking the test thread.
    m_indicatorFd = ::open(QFile::encodeName(indicatorPath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (m_indicatorFd >= 0)
        ::close(m_indicatorFd);
    // Terminates first, and kills only if socat has not ended within three seconds.
    m_socat.terminate();
    if (!m_socat.waitForFinished(3000))
        m_socat.kill();
    m_socat.waitForFinished(1000);
}

QString PtyPair::stationPath() const
{
    return m_dir.filePath(QStringLiteral("station"));
}

QString PtyPair::indicatorPath() const
{
    return m_dir.filePath(QStringLiteral("indicator"));
}

void PtyPair::write(const QByteArray &bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_indicatorFd, bytes.constData() + done, size_t(bytes.size() - done));
        // A partial write advances the offset; a failed or full write waits up to 100 ms for the
        // end to accept more.
        if (n > 0) {
            done += n;
        } else {
            pollfd p{m_indicatorFd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
}

QByteArray PtyPair::readFor(int milliseconds) const
{
    QByteArray received;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // The station's timer and port live on this thread's event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p{m_indicatorFd, POLLIN, 0};
        // Polls only 5 ms at a time so events keep being handled; each read takes at most 256
        // bytes.
        if (::poll(&p, 1, 5) > 0) {
            char buffer[256];
            const ssize_t n = ::read(m_indicatorFd, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
        }
    }
    return received;
}
