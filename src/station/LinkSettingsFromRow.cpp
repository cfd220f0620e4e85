#include "station/LinkSettingsFromRow.h"

#include "db/DataSet.h"

namespace station {

namespace {

QString text(const db::DataSet &row, const char *field)
{
    const QVariant value = row.value(QString::fromLatin1(field));
    return value.isValid() ? value.toString() : QString();
}

int number(const db::DataSet &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toInt();
}

} // namespace

core::StationLinkSettings linkSettingsFromRow(const db::DataSet &row)
{
    core::StationLinkSettings settings;
    if (!row.isActive() || row.isEmpty())
        return settings;
    settings.GEN02_ACTIVE_PORT = text(row, "GEN02_ACTIVE_PORT");
    settings.GEN02_COM_PORTNO = text(row, "GEN02_COM_PORTNO");
    settings.GEN02_BAUT_RATE = text(row, "GEN02_BAUT_RATE");
    settings.GEN02_BEGIN_PACKET = text(row, "GEN02_BEGIN_PACKET");
    settings.GEN02_END_PACKET = text(row, "GEN02_END_PACKET");
    settings.GEN02_COPY_FROM = number(row, "GEN02_COPY_FROM");
    settings.GEN02_COPY_LENGTH = number(row, "GEN02_COPY_LENGTH");
    settings.GEN02_SEND_QUERY = text(row, "GEN02_SEND_QUERY");
    settings.GEN02_QUERY_TIME = number(row, "GEN02_QUERY_TIME");
    settings.GEN02_TCP_PORTNO = text(row, "GEN02_TCP_PORTNO");
    return settings;
}

} // namespace station
