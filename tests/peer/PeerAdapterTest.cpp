/*
 * Tests the peer adapters that serve one CPeerCore over real OS endpoints: a pseudo-terminal, a
 * loopback TCP server and a UDP search responder. The last test covers the built program that
 * starts them from its command line. Requests go in as fixed frames and replies are compared byte
 * for byte. WaitFor runs the event loop while the adapters work. The core counts received and
 * damaged frames, and its Faults() settings split, delay or duplicate replies.
 */
#include "PeerTestUtil.h"

#include "peer/PeerBus.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "peer/PeerSearchResponder.h"
#include "peer/PeerTcpServer.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpSocket>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace peer;
using peertest::Bytes;
using peertest::Hex;
using peertest::WaitFor;

namespace {

// Fixed frames: the level request must get exactly kLevelReply, and kReadCurrent gets a 1222-byte
// reply.
const Bytes kLevelRequest = Hex("5A 5A 5A 00 00 A9 00 00 00 00 08 00 00 00 00 00 00 00 00 00 FB AA");
const Bytes kLevelReply = Hex("5A 5A 5A 00 00 A9 00 00 00 00 0B 00 03 05 07 0B 10 14 1B 00 09 12 19 EF AA");
const Bytes kReadCurrent = Hex("5A 5A 5A 00 00 A8 00 00 00 FF 08 00 00 00 00 00 00 00 00 00 05 AA");

// The program's side of a pseudo-terminal: the slave opened as a raw serial port.
class SerialEnd
{
public:
    // O_NONBLOCK keeps Read's polling from stalling the event loop, and O_NOCTTY keeps the
    // terminal from becoming the controlling one. Raw mode stops any byte being translated. On a
    // failed open the fd stays negative, the termios setup is skipped and IsOpen reports false.
    explicit SerialEnd(const QString& path)
            : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (m_fd >= 0) {
            termios t{};
            ::tcgetattr(m_fd, &t);
            cfmakeraw(&t);
            ::tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~SerialEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }
    // A short write fails the test, because the whole buffer must go in one call.
    void Write(const Bytes& b) { ASSERT_EQ(::write(m_fd, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
    // Reads while the event loop runs the peer, until n bytes arrived.
    Bytes Read(std::size_t n)
    {
        Bytes got;
        WaitFor([&] {
            std::uint8_t buf[2048];
            const ssize_t r = ::read(m_fd, buf, sizeof buf);
            if (r > 0)
                got.insert(got.end(), buf, buf + r);
            return got.size() >= n;
        });
        return got;
    }

private:
    int m_fd;
};

// Byte-for-byte conversions between the test's Bytes and Qt's QByteArray.
Bytes ToBytes(const QByteArray& a) { return Bytes(a.begin(), a.end()); }
QByteArray ToQt(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

} // namespace

TEST(PeerPty, AnswersOverAPseudoTerminal)
{
    CPeerCore core(1);
    CPeerPty pty(core);
    // Open creates the pseudo-terminal, and on failure its error text goes into the test message.
    ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
    ASSERT_TRUE(pty.SlavePath().startsWith("/dev/pts/"));
    SerialEnd serial(pty.SlavePath());
    ASSERT_TRUE(serial.IsOpen());

    // A request written in two pieces is answered once it is complete.
    serial.Write(Bytes(kLevelRequest.begin(), kLevelRequest.begin() + 7));
    serial.Write(Bytes(kLevelRequest.begin() + 7, kLevelRequest.end()));
    EXPECT_EQ(serial.Read(kLevelReply.size()), kLevelReply);

    // A damaged request is counted by the processor behind the line, and the next one is answered.
    Bytes damaged = kLevelRequest;
    // Flipping one bit in the byte before the last makes the core reject the frame. It is counted
    // as bad and not added to Received, which therefore holds 2.
    damaged[damaged.size() - 2] ^= 0x01;
    serial.Write(damaged);
    serial.Write(kLevelRequest);
    EXPECT_EQ(serial.Read(kLevelReply.size()), kLevelReply);
    EXPECT_EQ(core.BadFrames(), 1u);
    EXPECT_EQ(core.Received().size(), 2u);

    // A whole program, paced like the serial line, arrives intact (raw mode: no byte is translated).
    pty.SetBaudPace(true);
    serial.Write(kReadCurrent);
    const Bytes program = serial.Read(1222);
    ASSERT_EQ(program.size(), 1222u);
    // The bytes from offset 12 up to 1220 must equal the core's current program, and a frame
    // reader must find exactly one frame in the reply.
    EXPECT_TRUE(std::equal(program.begin() + 12, program.begin() + 1220, core.Current().begin()));
    CPeerFrameReader reader;
    EXPECT_EQ(reader.Feed(program).size(), 1u);
}

TEST(PeerPty, SplitRepliesArriveWhole)
{
    CPeerCore core(1);
    // The reply is written in 3-byte pieces 2 ms apart, and Read joins them back into the whole
    // reply.
    core.Faults().pieceSize = 3;
    core.Faults().pieceGapMs = 2;
    CPeerPty pty(core);
    ASSERT_TRUE(pty.Open());
    SerialEnd serial(pty.SlavePath());
    serial.Write(kLevelRequest);
    EXPECT_EQ(serial.Read(kLevelReply.size()), kLevelReply);
}

TEST(PeerTcp, AnswersOverLoopback)
{
    CPeerCore core(1);
    CPeerTcpServer server(core);
    // Port 0 lets the system choose a free port, and Port() reports the one actually bound.
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
    ASSERT_NE(server.Port(), 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write(ToQt(kLevelRequest));
    // Both frames share one stream, so the server must split them. The total must be exactly one
    // level reply plus 1222 bytes, with nothing extra.
    client.write(ToQt(kReadCurrent)); // two requests back to back
    QByteArray got;
    ASSERT_TRUE(WaitFor([&] {
        got += client.readAll();
        return got.size() >= static_cast<qsizetype>(kLevelReply.size() + 1222);
    }));
    EXPECT_EQ(ToBytes(got.left(static_cast<qsizetype>(kLevelReply.size()))), kLevelReply);
    EXPECT_EQ(got.size(), static_cast<qsizetype>(kLevelReply.size() + 1222));
    EXPECT_EQ(core.Received().size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == 1; }));

    // A late, duplicated reply: both copies arrive, in order.
    core.Faults().lateMs = 50;
    core.Faults().duplicate = 1;
    got.clear();
    client.write(ToQt(kLevelRequest));
    ASSERT_TRUE(WaitFor([&] {
        got += client.readAll();
        return got.size() >= static_cast<qsizetype>(2 * kLevelReply.size());
    }));
    EXPECT_EQ(ToBytes(got), [] {
        Bytes b = kLevelReply;
        b.insert(b.end(), kLevelReply.begin(), kLevelReply.end());
        return b;
    }());

    // The module dropping its connections is seen by the client.
    server.DropConnections();
    EXPECT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == 0; }));
}

// Two clients at once, their requests cut in pieces that reach the server alternately: each connection
// reassembles its own frames, and both are answered on their own connection.
TEST(PeerTcp, ClientsWhoseFramesInterleaveAreEachAnswered)
{
    CPeerCore core(1);
    CPeerTcpServer server(core);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
    int arrived = 0;
    // Counts every byte the server takes in, so that send can tell when each piece has arrived.
    QObject::connect(&server, &CPeerTcpServer::BytesReceived, [&](int n) { arrived += n; });

    QTcpSocket first;
    QTcpSocket second;
    for (QTcpSocket* client : {&first, &second}) {
        client->connectToHost(QHostAddress::LocalHost, server.Port());
        ASSERT_TRUE(WaitFor([&] { return client->state() == QAbstractSocket::ConnectedState; }));
    }
    ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 2; }));

    // Each piece is in the server before the next one is written, so the pieces arrive alternately.
    const auto send = [&](QTcpSocket& client, const Bytes& frame, std::size_t from, std::size_t to) {
        const int before = arrived;
        client.write(ToQt(
            Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.begin() + static_cast<std::ptrdiff_t>(to))));
        ASSERT_TRUE(WaitFor([&] { return arrived == before + static_cast<int>(to - from); }));
    };
    // Piece boundaries: 0-7, 7-15 and 15-end for the level request, and 0-5, 5-13 and 13-end for
    // the read request.
    send(first, kLevelRequest, 0, 7);
    send(second, kReadCurrent, 0, 5);
    send(first, kLevelRequest, 7, 15);
    send(second, kReadCurrent, 5, 13);
    send(first, kLevelRequest, 15, kLevelRequest.size());
    send(second, kReadCurrent, 13, kReadCurrent.size());

    QByteArray toFirst;
    QByteArray toSecond;
    ASSERT_TRUE(WaitFor([&] {
        toFirst += first.readAll();
        toSecond += second.readAll();
        return toFirst.size() >= static_cast<qsizetype>(kLevelReply.size()) && toSecond.size() >= 1222;
    })) << toFirst.size()
        << " " << toSecond.size();
    EXPECT_EQ(ToBytes(toFirst), kLevelReply);
    const Bytes program = ToBytes(toSecond);
    ASSERT_EQ(program.size(), 1222u);
    EXPECT_TRUE(std::equal(program.begin() + 12, program.begin() + 1220, core.Current().begin()));
    EXPECT_EQ(core.Received().size(), 2u);
    EXPECT_EQ(core.BadFrames(), 0u);

    // A damaged frame on one connection is counted, and the other connection goes on being answered.
    Bytes damaged = kLevelRequest;
    damaged[damaged.size() - 2] ^= 0x01;
    // The damaged frame goes to the first connection only. The second must still be answered,
    // which makes BadFrames 1 and Received 3.
    send(first, damaged, 0, damaged.size());
    send(second, kLevelRequest, 0, kLevelRequest.size());
    toSecond.clear();
    ASSERT_TRUE(WaitFor([&] {
        toSecond += second.readAll();
        return toSecond.size() >= static_cast<qsizetype>(kLevelReply.size());
    }));
    EXPECT_EQ(ToBytes(toSecond), kLevelReply);
    EXPECT_EQ(core.BadFrames(), 1u);
    EXPECT_EQ(core.Received().size(), 3u);
}

TEST(PeerSearch, AnswersTheSearchDatagramOnly)
{
    const QHostAddress module(QStringLiteral("127.0.0.3"));
    CPeerSearchResponder responder;
    ASSERT_TRUE(responder.Bind(module, 0)) << responder.ErrorText().toStdString();
    ASSERT_GT(responder.Port(), 1024);

    QUdpSocket client;
    // No proxy, so the datagrams go straight to the responder.
    client.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    // "XYZ" is ignored and only "VAV" is answered and counted. The reply must be 1 to 99 bytes
    // long.
    client.writeDatagram(QByteArrayLiteral("XYZ"), module, responder.Port());
    client.writeDatagram(QByteArrayLiteral("VAV"), module, responder.Port());
    ASSERT_TRUE(WaitFor([&] { return client.hasPendingDatagrams(); }));
    const QNetworkDatagram reply = client.receiveDatagram();
    EXPECT_EQ(reply.senderAddress(), module);
    EXPECT_GE(reply.data().size(), 1);
    EXPECT_LE(reply.data().size(), 99);
    EXPECT_EQ(responder.SearchesSeen(), 1); // the XYZ before it was ignored

    // With a reply count of 2, one search must bring exactly two datagrams, and the loop drains
    // them as they arrive.
    responder.SetReplyCount(2);
    client.writeDatagram(QByteArrayLiteral("VAV"), module, responder.Port());
    int replies = 0;
    ASSERT_TRUE(WaitFor([&] {
        while (client.hasPendingDatagrams()) {
            client.receiveDatagram();
            ++replies;
        }
        return replies == 2;
    }));
}

TEST(PeerProgram, RunsFromTheCommandLine)
{
    // The program is looked for relative to the test binary's own directory.
    const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/../peer/sonavelt-peer");
    ASSERT_TRUE(QFileInfo::exists(exe)) << exe.toStdString();
    QProcess proc;
    // Binds TCP on port 0 with a pseudo-terminal and two device IDs, 9 and 7, and the start-up
    // text must list both.
    proc.start(exe,
               {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--pty"), QStringLiteral("--id"),
                QStringLiteral("9"), QStringLiteral("--id"), QStringLiteral("7")});
    ASSERT_TRUE(proc.waitForStarted());
    QString out;
    // Output is gathered until that line appears, and only then are the pty and tcp lines parsed.
    ASSERT_TRUE(WaitFor([&] {
        out += QString::fromLocal8Bit(proc.readAllStandardOutput());
        return out.contains(QStringLiteral("running until interrupted"));
    })) << out.toStdString();

    QString ptyPath;
    quint16 port = 0;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("pty: ")))
            ptyPath = line.mid(5).section(u' ', 0, 0);
        if (line.startsWith(QStringLiteral("tcp: 127.0.0.1:")))
            port = static_cast<quint16>(line.mid(15).toUInt());
    }
    EXPECT_TRUE(out.contains(QStringLiteral("device ID: 9 7")));

    SerialEnd serial(ptyPath);
    ASSERT_TRUE(serial.IsOpen()) << ptyPath.toStdString();
    serial.Write(Hex("5A 5A 5A 09 00 A2 06 00 00 15 01 00 00 E3 AA")); // probe for 9: only 9 answers
    EXPECT_EQ(serial.Read(15), Hex("5A 5A 5A 09 00 A2 06 00 00 15 01 00 09 EA AA"));

    ASSERT_NE(port, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // The TCP port printed at start-up is served by the same program, and this probe gets its own
    // fixed 15-byte reply.
    client.write(ToQt(Hex("5A 5A 5A 07 00 A2 06 00 00 15 01 00 00 ED AA")));
    QByteArray got;
    ASSERT_TRUE(WaitFor([&] {
        got += client.readAll();
        return got.size() >= 15;
    }));
    EXPECT_EQ(ToBytes(got), Hex("5A 5A 5A 07 00 A2 06 00 00 15 01 00 07 EA AA"));

    proc.terminate(); // SIGTERM: the program ends cleanly
    // The program gets up to 10 s to finish, and it must exit normally with code 0.
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}
