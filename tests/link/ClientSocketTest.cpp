/*
 * Tests CClientSocket over loopback TCP: an asynchronous connect that reports through a callback,
 * Send, and ReceiveToBuffer. When bytes arrive, the socket posts WM_SOCKET_DATA to its owner, and
 * the owner drains them by calling ReceiveToBuffer, which copies up to kNetReceiveSize bytes into
 * g_netReceive on each call. Connected opens a QTcpServer, connects the client and accepts the
 * peer, and PumpUntil runs the event loop until a condition holds or it gives up. SilentListener
 * and ClosedPort provide the unanswered and the refused connect cases.
 */
#include "link/ClientSocket.h"
#include "support/EventWait.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace {

// A loopback listener on a free port that never accepts, with its one-entry backlog already taken:
// further connection attempts get no answer at all, as towards a host that is not there.
class SilentListener
{
public:
    SilentListener()
    {
        // Binding to port 0 lets the system choose a free port, which getsockname then reads back
        // into a.
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 0);
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // This connection fills the backlog and is never accepted, so later connection attempts to
        // the port get no reply.
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~SilentListener()
    {
        ::close(filler);
        ::close(listener);
    }
    int listener = -1;
    int filler = -1;
    quint16 port = 0;
};

// A port on loopback that nobody listens on.
quint16 ClosedPort()
{
    // The server takes a free port and closes it again at once, so a connect to that port is
    // refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

struct Connected
{
    QTcpServer server;
    CClientSocket client;
    WinMessageRecorder view;
    QTcpSocket* peer = nullptr;

    bool Open()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        client.SetOwner(&view);
        std::optional<bool> result;
        client.ConnectAsync("127.0.0.1", server.serverPort(), [&](bool ok) { result = ok; });
        // The loop waits for both the callback and the server's accepted connection, so peer is
        // ready once it returns.
        PumpUntil([&] { return result.has_value() && server.hasPendingConnections(); });
        peer = server.nextPendingConnection();
        // Open succeeds only when the callback reported true, a peer was accepted and the client
        // reports connected.
        return result.value_or(false) && peer && client.IsConnected();
    }
};

TEST(ClientSocket, ArrivingBytesArePostedAsSocketDataAndDrainedThroughTheBuffer)
{
    Connected c;
    ASSERT_TRUE(c.Open());
    EXPECT_EQ(WM_SOCKET_DATA, WM_USER + 600);

    // More than one buffer's worth: the owner drains it in several takes.
    QByteArray sent;
    for (int i = 0; i < 4000; ++i)
        sent.append(static_cast<char>(i * 7));
    c.peer->write(sent);
    // The wait also requires all 4000 bytes, because the message may be posted before the last
    // segment arrives.
    ASSERT_TRUE(PumpUntil([&] { return c.view.Count(WM_SOCKET_DATA) > 0 && c.client.BytesAvailable() >= 4000; }));
    const auto& m = c.view.got.front();
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.lParam, 0);

    QByteArray got;
    int n = 0;
    // Each call returns how many bytes it copied into g_netReceive, and returns 0 once a connected
    // socket has nothing left to read.
    while ((n = c.client.ReceiveToBuffer()) > 0) {
        EXPECT_LE(n, kNetReceiveSize);
        got.append(reinterpret_cast<const char*>(g_netReceive), n);
    }
    EXPECT_EQ(n, 0);
    EXPECT_EQ(got, sent);
}

TEST(ClientSocket, SentBytesReachThePeer)
{
    Connected c;
    ASSERT_TRUE(c.Open());
    const BYTE frame[] = {0x5A, 0x5A, 0x5A, 0x00, 0xA8, 0x01, 0x00};
    EXPECT_EQ(c.client.Send(frame, sizeof frame), int(sizeof frame));
    QByteArray got;
    ASSERT_TRUE(PumpUntil([&] {
        got += c.peer->readAll();
        return got.size() >= int(sizeof frame);
    }));
    EXPECT_EQ(got, QByteArray(reinterpret_cast<const char*>(frame), sizeof frame));
}

TEST(ClientSocket, NotConnectedRefusesToSendAndReceive)
{
    CClientSocket client;
    const BYTE b = 1;
    // Without a connection, both Send and ReceiveToBuffer return -1.
    EXPECT_EQ(client.Send(&b, 1), -1);
    EXPECT_EQ(client.ReceiveToBuffer(), -1);
    EXPECT_FALSE(client.IsConnected());
}

TEST(ClientSocket, RefusedConnectReportsFailureOnceAndNeverFromInsideTheCall)
{
    CClientSocket client;
    int calls = 0;
    bool result = true;
    client.ConnectAsync("127.0.0.1", ClosedPort(), [&](bool ok) {
        ++calls;
        result = ok;
    });
    // The callback has not run yet when ConnectAsync returns, even for a refused port, so the
    // caller never re-enters from inside the call.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(client.IsConnecting());
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.IsConnecting());
    // The pump has nothing to wait for and simply runs events a while longer, so a stray time-out
    // callback would show up here.
    PumpUntil([] { return false; }, 100); // a late time-out must not call again
    EXPECT_EQ(calls, 1);
}

TEST(ClientSocket, UnansweredConnectTimesOut)
{
    SilentListener silent;
    CClientSocket client;
    // Nothing ever answers the silent listener, so only this time-out can end the attempt.
    client.SetConnectTimeout(300);
    int calls = 0;
    bool result = true;
    client.ConnectAsync("127.0.0.1", silent.port, [&](bool ok) {
        ++calls;
        result = ok;
    });
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(client.IsConnected());
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 1);
}

TEST(ClientSocket, CloseDuringConnectCancelsWithoutCallingBack)
{
    SilentListener silent;
    CClientSocket client;
    int calls = 0;
    client.ConnectAsync("127.0.0.1", silent.port, [&](bool) { ++calls; });
    // Close stops the pending attempt, and no callback follows it, not even a failure.
    client.Close();
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(client.IsConnecting());
}

TEST(ClientSocket, ReconnectFromInsideTheFailureCallbackWorks)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    CClientSocket client;
    std::optional<bool> second;
    client.ConnectAsync("127.0.0.1", ClosedPort(), [&](bool ok) {
        ASSERT_FALSE(ok);
        // The second connect starts from inside the first callback, so the client must already
        // have left its connecting state by then.
        client.ConnectAsync("127.0.0.1", server.serverPort(), [&](bool ok2) { second = ok2; });
    });
    ASSERT_TRUE(PumpUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(*second);
    EXPECT_TRUE(client.IsConnected());
}

TEST(ClientSocket, PeerClosingEndsReceivingWithoutBytes)
{
    Connected c;
    ASSERT_TRUE(c.Open());
    c.peer->write("ab");
    c.peer->flush();
    c.peer->disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return !c.client.IsConnected(); }));
    QByteArray got;
    int n = 0;
    // Bytes that arrived before the peer closed can still be drained after IsConnected turns
    // false.
    while ((n = c.client.ReceiveToBuffer()) > 0)
        got.append(reinterpret_cast<const char*>(g_netReceive), n);
    EXPECT_EQ(got, "ab");
    // After the drain the last call may return 0 or a negative value, so the check only requires
    // that it is not positive.
    EXPECT_LE(n, 0);
}

} // namespace
