// The network side of the simulated processor: a TCP server that carries frames unchanged. Every
// connection reaches the same processor through a line of its own, so clients whose frames arrive
// interleaved are each answered.
#pragma once

#include "peer/PeerOutputQueue.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

namespace peer {

class CPeerTcpServer : public QObject
{
    Q_OBJECT
public:
    explicit CPeerTcpServer(IPeerEndpoint& endpoint, QObject* parent = nullptr);

    // Port 0 picks a free port; Port() tells which.
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    QHostAddress Address() const { return m_server.serverAddress(); }
    QString ErrorText() const { return m_server.errorString(); }
    int ConnectionCount() const { return m_connections; }
    // Drops every open connection (the processor's module resetting).
    void DropConnections();
    // Takes no new connections; those open stay (a module that went away while a link still stands).
    void StopListening() { m_server.close(); }

signals:
    void ConnectionsChanged(int count);
    // Bytes that arrived on any connection.
    void BytesReceived(int n);

private:
    void OnNewConnection();

    IPeerEndpoint& m_endpoint;
    QTcpServer m_server;
    int m_connections = 0;
};

} // namespace peer
