#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <atomic>

namespace db {

class Database;

// Listens for events posted in the database (POST_EVENT). The client library calls back
// on a thread of its own; each alert is handed to the listener's thread before anything
// else happens, so eventAlert is always emitted on the thread that owns the listener.
class EventListener : public QObject
{
    Q_OBJECT
public:
    // The client library takes at most this many names in one registration.
    static constexpr int kMaxEvents = 15;

    explicit EventListener(Database &database, QObject *parent = nullptr);
    ~EventListener() override;

    void setEvents(const QStringList &names);
    QStringList events() const { return m_names; }

    // Throws db::Error when the server refuses the registration.
    void registerEvents();
    void unregisterEvents();
    bool isRegistered() const { return m_registered; }

signals:
    // Once per delivery of a name, even when it was posted several times in one commit.
    void eventAlert(const QString &name);
    // Listening failed after registration (the connection went away); it has stopped.
    void error(int code);

private:
    static void alertCallback(void *self, ISC_USHORT length, const ISC_UCHAR *updated);
    void queue();
    void handleAlert(quint64 generation, const QByteArray &updated);
    void freeBlocks();

    Database &m_database;
    QStringList m_names;
    ISC_UCHAR *m_eventBuffer = nullptr;
    ISC_UCHAR *m_resultBuffer = nullptr;
    short m_length = 0;
    ISC_LONG m_eventId = 0;
    bool m_registered = false;
    // The first alert after queueing only reports the counts as they stand.
    bool m_primed = false;
    // Alerts queued before an unregistration carry an older generation and are dropped.
    std::atomic<quint64> m_generation = 0;
};

} // namespace db
