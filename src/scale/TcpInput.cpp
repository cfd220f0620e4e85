/*
 * Listens on every local address for indicator connections and aborts those whose peer matches no
 * allowed subnet. Each accepted socket emits whatever it has buffered as one UTF-8 block. Accepted
 * sockets stay children of the server, which lets connectionCount count them and close find them.
 * listen rebuilds the allowed list on every call and leaves errorString set on each refusal.
 */
#include "scale/TcpInput.h"

#include "core/scale/CharCodesToText.h"
#include "core/scale/ConversionError.h"

#include <QTcpSocket>

namespace scale {

namespace {
// Caps what one connection may pile up while the window is busy; TCP then holds the sender back.
constexpr qint64 kReadBufferSize = 64 * 1024;
} // namespace

TcpInput::TcpInput(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpInput::acceptConnections);
}

TcpInput::~TcpInput()
{
    close();
}

bool TcpInput::listen(const QString &portText, const QStringList &allowedPeers)
{
    // A port text that is no integer throws here, before any peer is parsed.
    const int port = core::parseStandardInteger(portText);
    m_allowed.clear();
    for (const QString &peer : allowedPeers) {
        const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(
            peer.contains(u'/') ? peer : peer + (peer.contains(u':') ? QStringLiteral("/128") : QStringLiteral("/32")));
        if (subnet.first.isNull()) {
            m_error = QStringLiteral("'%1' is not a valid peer address").arg(peer);
            return false;
        }
        m_allowed.append(subnet);
    }
    // Peers are checked before the port, so a bad peer is reported even when the port is also out
    // of range.
    if (port < 0 || port > 65535) {
        m_error = QStringLiteral("%1 is not a valid port number").arg(port);
        return false;
    }
    if (!m_server.listen(QHostAddress::Any, quint16(port))) {
        m_error = m_server.errorString();
        return false;
    }
    return true;
}

QString TcpInput::errorString() const
{
    return m_error;
}

quint16 TcpInput::port() const
{
    return m_server.serverPort();
}

int TcpInput::connectionCount() const
{
    return int(m_server.findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly).size());
}

void TcpInput::close()
{
    m_server.close();
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Disconnecting first keeps a late readyRead from emitting a block after close.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        // Detaching removes the socket from the server's children at once, so connectionCount
        // reads zero right after close, even though deletion comes later.
        socket->setParent(nullptr);
    }
}

bool TcpInput::isAllowed(const QHostAddress &peer) const
{
    // An empty list admits every peer.
    if (m_allowed.isEmpty())
        return true;
    // Peers arrive as IPv4-mapped IPv6 addresses on a dual-stack socket.
    bool mapped = false;
    const QHostAddress v4(peer.toIPv4Address(&mapped));
    for (const auto &subnet : m_allowed) {
        if (peer.isInSubnet(subnet) || (mapped && v4.isInSubnet(subnet)))
            return true;
    }
    return false;
}

void TcpInput::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (!isAllowed(socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(kReadBufferSize);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket]() { emit blockReceived(QString::fromUtf8(socket->readAll())); });
        // On disconnect the socket deletes itself, which also takes it out of the count.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace scale
