/*
 * Serves TCP clients. OnNewConnection adopts each accepted socket and hangs a Connection off it,
 * which feeds that client's bytes through its own CPeerLine into the shared endpoint and queues
 * the answers back. The server counts open sockets and signals every change. Deleting a socket on
 * disconnect also deletes its Connection, because the socket is that Connection's parent.
 */
#include "peer/PeerTcpServer.h"

#include <QTcpSocket>

namespace peer {

namespace {
// Per connection: its own line (frame reassembly) into the shared processor; the output queue keeps order.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, IPeerEndpoint& endpoint, CPeerTcpServer& server)
            : QObject(socket), m_socket(socket), m_line(endpoint),
              m_out(
                  [socket](const std::uint8_t* data, std::size_t n) -> long long {
                      // Once the socket has left the connected state, the write reports failure
                      // with -1 instead of writing.
                      if (socket->state() != QAbstractSocket::ConnectedState)
                          return -1;
                      return socket->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n));
                  },
                  this,
                  // The bytes and the end of the connection leave together.
                  [socket] {
                      socket->flush();
                      socket->disconnectFromHost();
                  })
    {
        // readAll takes every pending byte, so frames arrive split however TCP delivered them, and
        // the line does the reassembly.
        connect(socket, &QTcpSocket::readyRead, this, [this, &server] {
            const QByteArray bytes = m_socket->readAll();
            emit server.BytesReceived(static_cast<int>(bytes.size()));
            m_out.Enqueue(m_line.Feed(
                {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}));
        });
    }

private:
    QTcpSocket* m_socket;
    CPeerLine m_line;
    CPeerOutputQueue m_out;
};
} // namespace

CPeerTcpServer::CPeerTcpServer(IPeerEndpoint& endpoint, QObject* parent) : QObject(parent), m_endpoint(endpoint)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CPeerTcpServer::OnNewConnection);
}

bool CPeerTcpServer::Listen(const QHostAddress& address, quint16 port) { return m_server.listen(address, port); }

void CPeerTcpServer::OnNewConnection()
{
    // One newConnection signal can stand for several pending sockets, so all of them are drained
    // here.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        new Connection(socket, m_endpoint, *this); // owned by the socket
        ++m_connections;
        emit ConnectionsChanged(m_connections);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_connections;
            emit ConnectionsChanged(m_connections);
            socket->deleteLater();
        });
    }
}

void CPeerTcpServer::DropConnections()
{
    // Only direct children are searched, and those are the sockets adopted in OnNewConnection.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        socket->abort();
}

} // namespace peer
