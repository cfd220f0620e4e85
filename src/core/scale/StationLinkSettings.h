#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The link columns of the station row, as the station window reads them (null as 0 or "").
struct StationLinkSettings
{
    QString GEN02_ACTIVE_PORT;
    QString GEN02_COM_PORTNO;
    QString GEN02_BAUT_RATE;
    QString GEN02_BEGIN_PACKET;
    QString GEN02_END_PACKET;
    int GEN02_COPY_FROM = 0;
    int GEN02_COPY_LENGTH = 0;
    QString GEN02_SEND_QUERY;
    int GEN02_QUERY_TIME = 0;
    // Text because the window hands over whatever the row holds, empty included.
    QString GEN02_TCP_PORTNO;
    // Indicator addresses or subnets ("10.0.5.20", "10.0.5.0/24") allowed to connect in
    // TCP mode; empty accepts any peer.
    QStringList allowedPeers;

    bool isSerial() const { return GEN02_ACTIVE_PORT.startsWith(u'S'); }
};

} // namespace core
