/*
 * Answers UDP search datagrams. The constructor ties the socket's readyRead signal to OnReadable,
 * and Bind opens the socket. Each datagram whose payload matches the search text exactly is
 * counted and answered m_replyCount times to its sender's address and port.
 */
#include "peer/PeerSearchResponder.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>

namespace peer {

CPeerSearchResponder::CPeerSearchResponder(QObject* parent) : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &CPeerSearchResponder::OnReadable);
}

bool CPeerSearchResponder::Bind(const QHostAddress& address, quint16 port)
{
    m_socket.setProxy(QNetworkProxy::NoProxy); // a module on the local network, never behind a proxy
    return m_socket.bind(address, port);
}

void CPeerSearchResponder::OnReadable()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram(512);
        if (d.data() != QByteArrayLiteral("VAV"))
            continue;
        ++m_searches;
        // With m_replyCount at 0 or below, the search is still counted but gets no reply.
        for (int i = 0; i < m_replyCount; ++i)
            m_socket.writeDatagram(m_reply, d.senderAddress(), static_cast<quint16>(d.senderPort()));
    }
}

} // namespace peer
