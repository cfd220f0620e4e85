#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace scale {

// The indicator as a TCP client: listens on every local address, takes whatever each
// connection has delivered as one UTF-8 block, and never writes back.
class TcpInput : public QObject
{
    Q_OBJECT

public:
    explicit TcpInput(QObject *parent = nullptr);
    ~TcpInput() override;

    // Throws core::ConversionError for a port text that is no integer.
    bool listen(const QString &portText, const QStringList &allowedPeers);
    QString errorString() const;
    quint16 port() const;
    int connectionCount() const;
    void close();

signals:
    void blockReceived(const QString &block);

private:
    void acceptConnections();
    bool isAllowed(const QHostAddress &peer) const;

    QTcpServer m_server;
    QList<QPair<QHostAddress, int>> m_allowed;
    QString m_error;
};

} // namespace scale
