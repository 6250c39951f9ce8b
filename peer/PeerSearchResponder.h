// Answers the program's network search: a datagram "VAV" to the module's search port gets a short reply
// (1-99 bytes) from the module's address. Other datagrams are ignored.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

namespace peer {

class CPeerSearchResponder : public QObject
{
    Q_OBJECT
public:
    explicit CPeerSearchResponder(QObject* parent = nullptr);

    // Binds to one address and port; port 0 picks a free one (Port() tells which).
    bool Bind(const QHostAddress& address, quint16 port);
    quint16 Port() const { return m_socket.localPort(); }
    QString ErrorText() const { return m_socket.errorString(); }
    // What the module sends back; tests may set other lengths.
    void SetReply(const QByteArray& reply) { m_reply = reply; }
    // How many times each search is answered.
    void SetReplyCount(int n) { m_replyCount = n; }
    int SearchesSeen() const { return m_searches; }

private:
    void OnReadable();

    QUdpSocket m_socket;
    QByteArray m_reply = QByteArrayLiteral("Sonavelt peer");
    int m_replyCount = 1;
    int m_searches = 0;
};

} // namespace peer
