/*
 * Waits for Firebird posted events. setEvents stores up to kMaxEvents names, and registerEvents
 * builds the event and result blocks and queues an asynchronous wait. Each alert is copied in the
 * callback and posted to the object's thread, where handleAlert reads the counts, queues again and
 * emits eventAlert for each name with a nonzero count. A generation number, raised on every
 * register and unregister, drops alerts left over from an earlier registration. The first alert
 * after registering only primes the counts. Registering needs a connected database, and
 * unregistering or destruction cancels the wait and frees the blocks.
 */
#include "db/EventListener.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Status.h"

#include <QMetaObject>

#include <array>
#include <cstring>

namespace db {

EventListener::EventListener(Database &database, QObject *parent) : QObject(parent), m_database(database)
{}

EventListener::~EventListener()
{
    unregisterEvents();
}

void EventListener::setEvents(const QStringList &names)
{
    // Longer lists are refused instead of being cut, since the block call takes a fixed number of
    // names.
    if (names.size() > kMaxEvents)
        throw Error(QStringLiteral("register events"),
                    QStringLiteral("At most %1 event names can be registered at once").arg(kMaxEvents));
    m_names = names;
}

void EventListener::registerEvents()
{
    if (m_registered || m_names.isEmpty())
        return;
    if (!m_database.isConnected())
        throw Error(QStringLiteral("register events"), QStringLiteral("The database is not connected"));
    std::array<QByteArray, kMaxEvents> names;
    for (int i = 0; i < m_names.size(); ++i)
        names[size_t(i)] = m_names[i].toUtf8();
    // The block takes its names as variadic arguments; unused trailing ones are ignored.
    m_length = short(isc_event_block(
        &m_eventBuffer, &m_resultBuffer, ISC_USHORT(m_names.size()), names[0].data(), names[1].data(), names[2].data(),
        names[3].data(), names[4].data(), names[5].data(), names[6].data(), names[7].data(), names[8].data(),
        names[9].data(), names[10].data(), names[11].data(), names[12].data(), names[13].data(), names[14].data()));
    // A fresh registration must be primed again, and the new generation marks older queued alerts
    // as stale.
    m_primed = false;
    ++m_generation;
    try {
        queue();
    } catch (...) {
        // m_registered stays false, so a later registerEvents can try again.
        freeBlocks();
        throw;
    }
    m_registered = true;
}

void EventListener::unregisterEvents()
{
    if (!m_registered)
        return;
    // Clearing the flag and raising the generation first makes handleAlert ignore alerts already
    // posted.
    m_registered = false;
    ++m_generation;
    // The wait is cancelled only on a live connection, and its status is ignored; the blocks are
    // freed either way.
    if (m_database.isConnected()) {
        Status status;
        isc_cancel_events(status.vector(), m_database.handle(), &m_eventId);
    }
    freeBlocks();
}

void EventListener::freeBlocks()
{
    if (m_eventBuffer)
        isc_free(reinterpret_cast<ISC_SCHAR *>(m_eventBuffer));
    if (m_resultBuffer)
        isc_free(reinterpret_cast<ISC_SCHAR *>(m_resultBuffer));
    // Nulling the pointers lets a second call free nothing twice.
    m_eventBuffer = m_resultBuffer = nullptr;
    m_length = 0;
}

void EventListener::queue()
{
    Status status;
    isc_que_events(status.vector(), m_database.handle(), &m_eventId, m_length, m_eventBuffer, &alertCallback, this);
    status.check("queue events");
}

void EventListener::alertCallback(void *self, ISC_USHORT length, const ISC_UCHAR *updated)
{
    // A cancelled registration calls back without a block.
    if (!updated || length == 0)
        return;
    auto *listener = static_cast<EventListener *>(self);
    // The library's block is copied because the posted lambda runs later. The generation is taken
    // now so handleAlert can tell stale alerts.
    const QByteArray copy(reinterpret_cast<const char *>(updated), length);
    const quint64 generation = listener->m_generation;
    QMetaObject::invokeMethod(
        listener, [listener, generation, copy] { listener->handleAlert(generation, copy); }, Qt::QueuedConnection);
}

void EventListener::handleAlert(quint64 generation, const QByteArray &updated)
{
    if (!m_registered || generation != m_generation)
        return;
    // At most m_length bytes are copied into the result buffer, whatever length the alert gave.
    std::memcpy(m_resultBuffer, updated.constData(), size_t(qMin<qsizetype>(updated.size(), m_length)));
    ISC_ULONG counts[20] = {};
    isc_event_counts(counts, m_length, m_eventBuffer, m_resultBuffer);
    // The first alert carries the counts at registration and is swallowed. After that, an alert
    // whose count for a name is 2 emits that name once.
    const bool report = m_primed;
    m_primed = true;
    try {
        // If the wait cannot be queued again, the registration ends, the blocks are freed and
        // error gets the engine code.
        queue();
    } catch (const Error &failure) {
        m_registered = false;
        freeBlocks();
        emit error(int(failure.engineCode()));
        return;
    }
    if (!report)
        return;
    // The names are copied before emitting, so a slot that calls setEvents cannot change the list
    // being walked.
    const QStringList names = m_names;
    for (int i = 0; i < names.size(); ++i)
        if (counts[i] > 0)
            emit eventAlert(names[i]);
}

} // namespace db
