// The COM operations of the command object against the simulated processor on a pseudo-terminal.
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/SerialWnd.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads every event the port posts to it straight into the command object, as the view's handler does.
class ComWindow : public QObject
{
public:
    // Keeps only a reference, so the command object must outlive the window; the fixture declares
    // `cmd` before `window`, so `window` is built after it and destroyed before it.
    explicit ComWindow(CCommand& c) : cmd(c) {}
    // Events other than a WinMessageEvent go to the base handler. A port message is always
    // counted, but it is read only when its low word carries the receive bit. Any other message,
    // such as a parser result, is kept in arrival order.
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        const auto* m = static_cast<WinMessageEvent*>(e);
        if (m->msg == CSerialWnd::DefaultComMsg()) {
            ++events;
            if (LoWord(m->wParam) & CSerial::EEventRecv)
                reads += cmd.ReadComm();
        } else {
            results.push_back(m->msg);
        }
        // Returning true marks every WinMessageEvent as handled, so none of them reaches QObject's
        // default handling.
        return true;
    }
    CCommand& cmd;
    // `events` counts every port message, whether or not it led to a read.
    int events = 0;
    int reads = 0;
    std::vector<UINT> results;
};

class CommandCom : public testing::Test
{
protected:
    // Language 0 selects the English texts the tests compare against. The device ID 1 is the same
    // number the peer core below is built with.
    void SetUp() override
    {
        g_nLanguage = 0;
        g_nLinkType = kLinkCom;
        g_nDeviceId = 1;
        // A failed ASSERT here stops the test before its body runs; the pseudo-terminal's own
        // error text is added to the failure.
        ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
    }
    void TearDown() override
    {
        // Runs even when a test never opened the port; closing a closed port returns false and
        // shows no box (see CloseOfAClosedPort...). The globals go back to no link and no device,
        // so later tests in the same binary start clean.
        cmd.CloseComm();
        g_nDeviceId = 0;
        g_nLinkType = kLinkNone;
    }

    std::size_t PeerCount(std::size_t atLeast)
    {
        // Pumps the event loop for up to 5 s, stopping once `atLeast` frames have arrived. It then
        // returns the actual count, which may be larger or smaller, so a caller checking for an
        // exact number also catches frames it did not expect.
        PumpUntil([&] { return core.Received().size() >= atLeast; }, 5000);
        return core.Received().size();
    }

    // Members are built in this order: the notifier guard first, so every box is recorded, and
    // `core` before the `pty` that is given it.
    NotifierGuard boxes;
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
    CCommand cmd;
    ComWindow window{cmd};
};

TEST(CommandComSetup, OpensAtTheProcessorsLineSettingsInRawMode)
{
    // A fresh pseudo-terminal starts cooked, at another speed: everything read back was set by the open.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The slave starts canonical. The check below therefore proves it is `OpenComm` that clears
    // ICANON.
    termios before{};
    ::tcgetattr(slave, &before);
    ASSERT_NE(before.c_lflag & ICANON, 0u);

    NotifierGuard boxes;
    CCommand cmd;
    WinMessageRecorder window;
    // `name` holds the slave path written by `openpty`; the recorder window becomes the port's
    // owner.
    ASSERT_TRUE(cmd.OpenComm(QString::fromLocal8Bit(name), &window));
    EXPECT_TRUE(cmd.IsCommOpen());
    EXPECT_EQ(cmd.GetOwner(), &window);

    termios t{};
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    // The expected line is 57600 baud both ways, 8 data bits, no parity, one stop bit, no hardware
    // or software flow control, raw input without echo or signals, and no output processing.
    EXPECT_EQ(cfgetispeed(&t), B57600);
    EXPECT_EQ(cfgetospeed(&t), B57600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_TRUE(boxes.rec->boxes.empty());

    EXPECT_TRUE(cmd.CloseComm());
    // A successful close clears the owner; compare a failed close, which keeps it.
    EXPECT_EQ(cmd.GetOwner(), nullptr);
    ::close(master);
    ::close(slave);
}

TEST(CommandComSetup, APortThatCannotBeUsedIsLeftClosedWithTheStopBox)
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath("not-a-tty");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        QString path;
        int language;
        const char* text;
    };
    // Three ways to fail: a path that does not exist, a device that opens but is no serial line,
    // and a plain file. The third also switches to language 1, so its text is that language's
    // version of the same box.
    const Case cases[] = {
        {dir.filePath("no-such-port"), 0, "Unable to open COM-port!"},
        {QStringLiteral("/dev/null"), 0, "Unable to open COM-port!"}, // opens, but is no serial line
        {plainFile, 1, "不能打开串口!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A fresh guard in each pass makes the check of exactly one box apply to that case alone.
        NotifierGuard boxes;
        g_nLanguage = c.language;
        CCommand cmd;
        WinMessageRecorder window;
        EXPECT_FALSE(cmd.OpenComm(c.path, &window));
        EXPECT_FALSE(cmd.IsCommOpen());
        ASSERT_EQ(boxes.rec->boxes.size(), 1u);
        EXPECT_EQ(boxes.rec->boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.rec->boxes[0].icon, MbIcon::Stop);
        // After a failed open, close has nothing to close and reports false.
        EXPECT_FALSE(cmd.CloseComm());
    }
    g_nLanguage = 0;
}

TEST_F(CommandCom, CloseOfAClosedPortReportsNothingAndKeepsTheOwner)
{
    QObject other;
    // The owner set on a closed port survives a close that returns false, unlike the successful
    // close above.
    cmd.SetOwner(&other);
    EXPECT_FALSE(cmd.CloseComm());
    EXPECT_EQ(cmd.GetOwner(), &other);
}

TEST_F(CommandCom, ReadSizeFollowsTheHeadCommand)
{
    // Each listed head command byte maps to the read size `ComReadSize` returns for it. A failure
    // prints the byte in decimal through `int(command)`.
    const std::pair<BYTE, int> table[] = {{0xA4, 200}, {0xA6, 1200}, {0xA8, 1200}, {0xA1, 50}, {0xA2, 50}, {0xA9, 50}};
    for (const auto& [command, size] : table)
        EXPECT_EQ(CCommand::ComReadSize(command), size) << int(command);
}

TEST_F(CommandCom, HeadGoesOutWholeAndItsReplyEndsIt)
{
    ASSERT_TRUE(cmd.OpenComm(pty.SlavePath(), &window));
    // The peer reports the third argument of `BuildReadFrame` as the frame's preset, and the
    // frame's command byte as 0xA2.
    cmd.AddCommand(BuildReadFrame(5, 4, 3));
    EXPECT_EQ(cmd.SendHead(), 1);
    ASSERT_EQ(PeerCount(1), 1u);
    EXPECT_EQ(core.Received()[0].command, 0xA2);
    EXPECT_EQ(core.Received()[0].preset, 3);
    // The reply arrives as a port event and the read takes it off the queue.
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetCount() == 0; }, 5000));
    EXPECT_GE(window.reads, 1);
}

TEST_F(CommandCom, NothingIsReadWhileTheQueueIsEmpty)
{
    ASSERT_TRUE(cmd.OpenComm(pty.SlavePath(), &window));
    cmd.AddCommand(BuildReadFrame(6, 0, 0));
    cmd.SendHead();
    // The frame is already on the line, so the peer still answers, but the queue it would complete
    // is now empty.
    cmd.ClearQueue();
    ASSERT_EQ(PeerCount(1), 1u);
    // The reply's event arrives with nothing queued: no read, the bytes wait in the port.
    ASSERT_TRUE(PumpUntil([&] { return window.events > 0; }, 5000));
    EXPECT_EQ(window.reads, 0);
    EXPECT_EQ(cmd.ReadComm(), 0);
    // A later read with a head queued finds them and assembles the reply: the re-queued request is answered.
    auto again = BuildReadFrame(6, 0, 0);
    // A head marked not pending is still answered by the next read. That read takes the reply
    // bytes that waited in the port since the earlier event, completes the head, and empties the
    // queue.
    again->SetPending(false);
    cmd.AddCommand(std::move(again));
    EXPECT_EQ(cmd.ReadComm(), 1);
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(CommandCom, ProgramArrivingInFiftyBytePiecesIsReadInFull)
{
    // The peer splits its reply into 50-byte pieces 2 ms apart. With the 1200-byte read size of
    // 0xA8 from the table, that is 24 pieces, so more than one port event is expected.
    core.Faults().pieceSize = 50;
    core.Faults().pieceGapMs = 2;
    ASSERT_TRUE(cmd.OpenComm(pty.SlavePath(), &window));
    CAudio_Data data;
    cmd.AddCommand(BuildCommandFrame(data, 0xA8, 0, 0, 0, 0xFF));
    cmd.SendHead();
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetCount() == 0; }, 8000));
    // Result messages are posted, so they are delivered here before the check for the
    // preset-received message.
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_NE(std::find(window.results.begin(), window.results.end(), WM_DEVICE_PRESET_RECEIVED), window.results.end());
    EXPECT_GT(window.events, 1);
}

TEST_F(CommandCom, ResetReceiveDropsWaitingBytesOnlyOnAComLink)
{
    ASSERT_TRUE(cmd.OpenComm(pty.SlavePath(), &window));
    // On each pass the link type is changed only around `ResetReceive`, and the read that follows
    // runs on COM again. `ClearQueue` at the end leaves an empty queue for the next pass.
    for (const int linkType : {kLinkCom, kLinkNet}) {
        SCOPED_TRACE(linkType);
        window.events = 0;
        cmd.AddCommand(BuildReadFrame(6, 0, 0));
        cmd.SendHead();
        cmd.ClearQueue();
        ASSERT_TRUE(PumpUntil([&] { return window.events > 0; }, 5000));
        g_nLinkType = linkType;
        cmd.ResetReceive();
        g_nLinkType = kLinkCom;
        auto head = BuildReadFrame(6, 0, 0);
        head->SetPending(false);
        cmd.AddCommand(std::move(head));
        cmd.ReadComm();
        // Purged on COM: the reply is gone and the head still waits; otherwise the waiting reply answers it.
        EXPECT_EQ(cmd.GetCount(), linkType == kLinkCom ? 1 : 0);
        cmd.ClearQueue();
    }
}

} // namespace
