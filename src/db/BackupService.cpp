/*
 * Drives a server-side backup through the Firebird service API. attach connects to the service
 * manager with a parameter block holding the user and password. start sends the backup action with
 * the database, file and options, and nextLine polls the output until it ends. The helpers build
 * the tag-length-value blocks the API reads, and detach, also run by the destructor, releases the
 * handle.
 */
#include "db/BackupService.h"

#include "db/Error.h"
#include "db/Status.h"

#include <QByteArray>

namespace db {

namespace {

// Attach parameters carry a one-byte length, hence the 255-byte limit on the UTF-8 form. For
// example, a 6-byte name is written as the tag, the byte 6, then the six bytes.
void appendShortString(QByteArray &block, char tag, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > 255)
        throw Error(QStringLiteral("service attach"), QStringLiteral("Service parameter too long"));
    block.append(tag);
    block.append(char(bytes.size()));
    block.append(bytes);
}

void appendLongString(QByteArray &block, char tag, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > 0xFFFF)
        throw Error(QStringLiteral("service start"), QStringLiteral("Service parameter too long"));
    block.append(tag);
    // Start parameters carry a two-byte little-endian length; for example, 300 bytes are written
    // as 0x2C, then 0x01.
    block.append(char(bytes.size() & 0xFF));
    block.append(char((bytes.size() >> 8) & 0xFF));
    block.append(bytes);
}

void appendInt(QByteArray &block, char tag, int value)
{
    block.append(tag);
    // The value is written as four bytes, least significant first; for example, 0x22 becomes 22 00
    // 00 00.
    for (int i = 0; i < 4; ++i)
        block.append(char((value >> (8 * i)) & 0xFF));
}

int readShort(const char *p)
{
    // Reads the two-byte little-endian length that follows an item tag in a query reply.
    return int(quint8(p[0])) | (int(quint8(p[1])) << 8);
}

} // namespace

BackupService::~BackupService()
{
    detach();
}

void BackupService::attach()
{
    // Attaching while already attached does nothing.
    if (m_handle)
        return;
    // With a server name such as "host", the service is "host:service_mgr"; blanks around the name
    // are trimmed first.
    const QString service = m_serverName.trimmed().isEmpty() ? QStringLiteral("service_mgr")
                                                             : m_serverName.trimmed() + QStringLiteral(":service_mgr");
    QByteArray block;
    // The version tags open the block, ahead of any parameter.
    block.append(char(isc_spb_version));
    block.append(char(isc_spb_current_version));
    appendShortString(block, isc_spb_user_name, m_user);
    appendShortString(block, isc_spb_password, m_password);
    const QByteArray name = service.toUtf8();
    Status status;
    isc_service_attach(status.vector(), 0, name.constData(), &m_handle, ISC_USHORT(block.size()), block.constData());
    status.check("service attach");
}

void BackupService::start()
{
    QByteArray block;
    // The action byte comes first; the verbose flag is a bare tag with no value.
    block.append(char(isc_action_svc_backup));
    appendLongString(block, isc_spb_dbname, m_databaseName);
    appendLongString(block, isc_spb_bkp_file, m_backupFile);
    appendInt(block, isc_spb_options, m_options);
    if (m_verbose)
        block.append(char(isc_spb_verbose));
    Status status;
    isc_service_start(status.vector(), &m_handle, nullptr, ISC_USHORT(block.size()), block.constData());
    status.check("service start");
}

bool BackupService::nextLine(QString &line)
{
    const char request[] = {char(isc_info_svc_line)};
    char buffer[1024];
    Status status;
    isc_service_query(status.vector(), &m_handle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer);
    status.check("service query");
    // The reply must start with the requested item, and anything else there means no line.
    if (buffer[0] != char(isc_info_svc_line))
        return false;
    const int length = readShort(buffer + 1);
    // A zero-length line marks the end of the output.
    if (length == 0)
        return false;
    // The text starts after the tag and the two length bytes, and its length is clipped to what
    // remains of the 1024-byte buffer.
    line = QString::fromUtf8(buffer + 3, qMin(length, int(sizeof buffer) - 3));
    return true;
}

void BackupService::detach()
{
    if (!m_handle)
        return;
    Status status;
    isc_service_detach(status.vector(), &m_handle);
    // The handle is zeroed whatever the call reports, so isAttached turns false and the destructor
    // does not detach a second time.
    m_handle = 0;
}

} // namespace db
