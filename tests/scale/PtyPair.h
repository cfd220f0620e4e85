#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two pseudo-terminals joined by socat: what is written to one end is read on the other.
// The test holds the indicator end open as a plain file descriptor.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();

    bool isReady() const { return m_indicatorFd >= 0; }
    // The end the link opens.
    QString stationPath() const;
    QString indicatorPath() const;

    void write(const QByteArray &bytes) const;
    // Everything the station has sent within the given time.
    QByteArray readFor(int milliseconds) const;

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_indicatorFd = -1;
};
