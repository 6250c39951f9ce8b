// Replies read from the simulated processor over loopback TCP and a pseudo-terminal, as the links read
// them: whatever each read returns goes to the parser.
#include "ParserTestUtil.h"

#include "model/Audio_Data.h"
#include "model/FrameBuilders.h"

#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "peer/PeerTcpServer.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace parsertest;

namespace {

constexpr int kWaitMs = 15000; // a bound for a stuck test, not a speed check

// Queues the requests, writes each head when it is its turn and waits until the queue is empty.
bool RunQueue(CCommand& cmd, const std::function<void(const std::vector<BYTE>&)>& write)
{
    return QTest::qWaitFor(
        [&] {
            CSendData* head = cmd.GetHead();
            if (!head)
                return true;
            if (head->IsPending()) {
                head->SetPending(false);
                write(head->GetFrame());
            }
            return false;
        },
        kWaitMs);
}

void QueueReads(CCommand& cmd)
{
    CAudio_Data program;
    cmd.AddCommand(BuildReadFrame(BLOCK_NAME, ITEM_NAME, 3));
    cmd.AddCommand(BuildCommandFrame(program, CMD_READ_PRESET, 0, 3, 0, ITEM_NONE));
    cmd.AddCommand(BuildReadFrame(BLOCK_SYSTEM, SYS_MUSIC_VOLUME, 0));
    cmd.AddCommand(BuildIdleFrame());
}

void ExpectMirrors(const peer::CPeerCore& core, const CCommand& cmd)
{
    EXPECT_TRUE(std::equal(core.Preset(3).begin(), core.Preset(3).end(), g_aPresets[2].begin()));
    EXPECT_TRUE(std::equal(core.System().begin() + kSysMusicVolumeByte, core.System().begin() + kSysMusicVolumeByte + 3,
                           g_sysSettings.begin() + kSysMusicVolumeByte));
    for (std::size_t i = 0; i < core.LevelBytes().size(); ++i)
        EXPECT_EQ(cmd.GetLevels()[i], core.LevelBytes()[i]);
}

TEST(PeerLink, RepliesOverLoopbackTcp)
{
    ResetTables();
    peer::CPeerCore core(1);
    core.Faults().pieceSize = 100; // the socket may deliver a program in several reads
    peer::CPeerTcpServer server(core);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));

    CCommand cmd;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        const QByteArray got = socket.readAll();
        cmd.OnNetBytes(reinterpret_cast<const BYTE*>(got.constData()), static_cast<int>(got.size()));
    });
    QueueReads(cmd);
    ASSERT_TRUE(RunQueue(cmd, [&](const std::vector<BYTE>& frame) {
        socket.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    }));
    ExpectMirrors(core, cmd);
}

TEST(PeerLink, RepliesOverAPseudoTerminal)
{
    ResetTables();
    peer::CPeerCore core(1);
    peer::CPeerPty pty(core);
    ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
    pty.SetBaudPace(true);
    QSerialPort port(pty.SlavePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.setBaudRate(57600);

    CCommand cmd;
    // As the COM read does: into the raw buffer, at most its size per read.
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        while (port.bytesAvailable() > 0) {
            const qint64 n = port.read(reinterpret_cast<char*>(cmd.GetRawBuffer()), CCommand::kBufferSize);
            if (n <= 0)
                break;
            cmd.AssembleFrame(static_cast<int>(n));
        }
    });
    QueueReads(cmd);
    ASSERT_TRUE(RunQueue(cmd, [&](const std::vector<BYTE>& frame) {
        port.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    }));
    ExpectMirrors(core, cmd);
}

} // namespace
