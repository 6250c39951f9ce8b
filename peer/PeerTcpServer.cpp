#include "peer/PeerTcpServer.h"

#include <QTcpSocket>

namespace peer {

namespace {
// Per connection: the socket's own frame reassembly lives in the endpoint; the output queue keeps order.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, IPeerEndpoint& endpoint)
        : QObject(socket), m_socket(socket), m_endpoint(endpoint),
          m_out([socket](const std::uint8_t* data, std::size_t n) -> long long {
              if (socket->state() != QAbstractSocket::ConnectedState)
                  return -1;
              return socket->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n));
          }, this)
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = m_socket->readAll();
            m_out.Enqueue(m_endpoint.Feed({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())}));
        });
    }

private:
    QTcpSocket* m_socket;
    IPeerEndpoint& m_endpoint;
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
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        new Connection(socket, m_endpoint); // owned by the socket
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
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        socket->abort();
}

} // namespace peer
