#pragma once

#include <QProcess>
#include <QString>

// A virtual X server of its own for one program under test; it can be killed under the
// program as a lost display connection.
class XServer
{
public:
    ~XServer();

    // Starts Xvfb on a free display; false when it did not come up.
    bool start();
    QString display() const { return m_display; }
    void kill();

private:
    QProcess m_process;
    QString m_display;
};
