#include "link/ClientSocket.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

BYTE g_netReceive[kNetReceiveSize] = {};

CClientSocket::CClientSocket(QObject* parent) : QObject(parent) {}

CClientSocket::~CClientSocket()
{
    m_done = nullptr;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CClientSocket::ConnectAsync(const QString& host, quint16 port, std::function<void(bool)> done)
{
    Close();
    m_done = std::move(done);
    m_socket = std::make_unique<QTcpSocket>();
    // The module sits on the local network; a system proxy would only stand in the way.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);

    QTcpSocket* s = m_socket.get();
    connect(s, &QTcpSocket::connected, this, [this] { Finish(true); });
    connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_done)
            Finish(false);
        else
            Lost();
    });
    connect(s, &QTcpSocket::disconnected, this, [this] {
        if (!m_done)
            Lost();
    });
    connect(s, &QTcpSocket::readyRead, this, [this] { PostWinMessage(m_owner.data(), WM_SOCKET_DATA, 0, 0); });
    connect(m_timer.get(), &QTimer::timeout, this, [this] {
        if (m_done)
            Finish(false);
    });

    m_timer->start(m_connectTimeoutMs);
    // Errors found at once (a malformed address) are still reported through the event loop.
    s->connectToHost(host, port);
}

void CClientSocket::Finish(bool ok)
{
    auto done = std::move(m_done);
    m_done = nullptr;
    if (m_timer)
        m_timer->stop();
    if (!ok && m_socket) {
        // Release the failed socket later: this may run inside its own signal.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    if (done)
        done(ok);
}

void CClientSocket::Lost()
{
    // Reported once: the socket says nothing more, but keeps what it received for the last reads.
    m_socket->disconnect(this);
    if (m_lost)
        m_lost();
}

bool CClientSocket::IsConnecting() const { return static_cast<bool>(m_done); }

bool CClientSocket::IsConnected() const
{
    return !m_done && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

int CClientSocket::Send(const BYTE* data, int len)
{
    if (!IsConnected() || len < 0)
        return -1;
    return static_cast<int>(m_socket->write(reinterpret_cast<const char*>(data), len));
}

int CClientSocket::ReceiveToBuffer()
{
    if (!m_socket || m_done)
        return -1;
    if (m_socket->bytesAvailable() == 0 && m_socket->state() != QAbstractSocket::ConnectedState)
        return -1;
    return static_cast<int>(m_socket->read(reinterpret_cast<char*>(g_netReceive), kNetReceiveSize));
}

qint64 CClientSocket::BytesAvailable() const { return m_socket ? m_socket->bytesAvailable() : 0; }

void CClientSocket::Close()
{
    m_done = nullptr;
    if (m_timer)
        m_timer->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        // Closing may be asked from inside one of the socket's own signals.
        m_socket.release()->deleteLater();
    }
}
