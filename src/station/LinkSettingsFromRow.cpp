/*
 * Copies the station row's link fields into a StationLinkSettings and keeps the defaults when the
 * data set is closed or has no row.
 */
#include "station/LinkSettingsFromRow.h"

#include "db/DataSet.h"

namespace station {

namespace {

int number(const db::DataSet &row, const char *field)
{
    // A missing or null field reads as 0 through QVariant::toInt, e.g. an unset GEN02_QUERY_TIME
    // gives 0.
    return row.value(QString::fromLatin1(field)).toInt();
}

} // namespace

core::StationLinkSettings linkSettingsFromRow(const db::DataSet &row)
{
    core::StationLinkSettings settings;
    // A closed or empty data set returns default-constructed settings.
    if (!row.isActive() || row.isEmpty())
        return settings;
    settings.GEN02_ACTIVE_PORT = row.value(QStringLiteral("GEN02_ACTIVE_PORT")).toString();
    settings.GEN02_COM_PORTNO = row.value(QStringLiteral("GEN02_COM_PORTNO")).toString();
    settings.GEN02_BAUT_RATE = row.value(QStringLiteral("GEN02_BAUT_RATE")).toString();
    settings.GEN02_BEGIN_PACKET = row.value(QStringLiteral("GEN02_BEGIN_PACKET")).toString();
    settings.GEN02_END_PACKET = row.value(QStringLiteral("GEN02_END_PACKET")).toString();
    settings.GEN02_COPY_FROM = number(row, "GEN02_COPY_FROM");
    settings.GEN02_COPY_LENGTH = number(row, "GEN02_COPY_LENGTH");
    settings.GEN02_SEND_QUERY = row.value(QStringLiteral("GEN02_SEND_QUERY")).toString();
    settings.GEN02_QUERY_TIME = number(row, "GEN02_QUERY_TIME");
    settings.GEN02_TCP_PORTNO = row.value(QStringLiteral("GEN02_TCP_PORTNO")).toString();
    return settings;
}

} // namespace station
