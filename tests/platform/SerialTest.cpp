#include "platform/RegisteredMessage.h"
#include "platform/SerialCWnd.h"
#include "support/EventWait.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the port under test opens the slave path, the test plays the device on the master.
class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        ::close(master);
        ::close(slave);
    }

    termios Settings() const
    {
        termios t{};
        ::tcgetattr(slave, &t);
        return t;
    }

    void Send(const QByteArray& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), bytes.size()); }

    // Reads from the device side until n bytes came or about tries x 10 ms passed.
    QByteArray Receive(int n, int tries = 500) const
    {
        QByteArray got;
        for (int i = 0; i < tries && got.size() < n; ++i) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buf[256];
                const ssize_t k = ::read(master, buf, sizeof buf);
                if (k > 0)
                    got.append(buf, k);
            }
        }
        return got;
    }

    int master = -1;
    int slave = -1;
    QString path;
};

const UINT kComMsg = CSerialWnd::DefaultComMsg();

QByteArray ReadAll(CSerial& port, int expected)
{
    QByteArray all;
    PumpUntil([&] {
        char buf[64];
        DWORD n = 0;
        port.Read(buf, sizeof buf, &n, 0);
        all.append(buf, static_cast<qsizetype>(n));
        return all.size() >= expected;
    });
    return all;
}

TEST(RegisteredMessage, OneIdPerNameInTheRegisteredRange)
{
    const UINT a = RegisterWindowMessage("CSerialWnd_DefaultComMsg");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, kComMsg);
    EXPECT_EQ(RegisterWindowMessage("CSerialWnd_DefaultComMsg"), a);
    EXPECT_NE(RegisterWindowMessage("some other message"), a);
}

TEST(Serial, LinkPortIsSetTo57600EightNoneOneRawWithoutHandshaking)
{
    PtyPair pty;
    ASSERT_FALSE(pty.path.isEmpty());
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    EXPECT_TRUE(port.IsOpen());

    const termios t = pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B57600));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B57600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

TEST(Serial, BytesTravelBothWaysAndArrivalIsPostedToTheWindow)
{
    PtyPair pty;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);

    // Every byte value passes unchanged (raw mode: no CR/LF mapping, no flow-control characters eaten).
    QByteArray frame;
    for (int i = 0; i < 256; ++i)
        frame.append(static_cast<char>(i));
    pty.Send(frame);
    ASSERT_TRUE(PumpUntil([&] { return view.Count(kComMsg) > 0; }));
    const auto& m = view.got.front();
    EXPECT_EQ(m.msg, kComMsg);
    EXPECT_TRUE(LoWord(m.wParam) & CSerial::EEventRecv);
    EXPECT_EQ(HiWord(m.wParam), 0u);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_EQ(ReadAll(port, frame.size()), frame);

    const QByteArray reply("\x5A\x5A\x5A\x11\x0D\x0A\x13\x00\xFF", 9);
    DWORD written = 0;
    EXPECT_EQ(port.Write(reply.data(), reply.size(), &written, 1000), 0);
    EXPECT_EQ(written, DWORD(reply.size()));
    EXPECT_EQ(pty.Receive(reply.size()), reply);
}

TEST(Serial, ReadTakesOnlyWhatIsThereAndAtMostTheSizeAsked)
{
    PtyPair pty;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    char buf[8];
    DWORD n = 99;
    EXPECT_EQ(port.Read(buf, sizeof buf, &n, 0), 0);
    EXPECT_EQ(n, 0u);

    pty.Send("0123456789");
    ASSERT_TRUE(PumpUntil([&] { return view.Count(kComMsg) > 0; }));
    EXPECT_EQ(port.Read(buf, 4, &n, 0), 0);
    EXPECT_EQ(QByteArray(buf, n), "0123");
    EXPECT_EQ(ReadAll(port, 6), "456789");
}

TEST(Serial, MaskedEventsAreNotPostedAndAClosedPortPostsNothing)
{
    PtyPair pty;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    ASSERT_EQ(port.SetMask(CSerial::EEventSend), 0);
    pty.Send("abc");
    EXPECT_EQ(ReadAll(port, 3), "abc"); // the bytes come, the event does not
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Count(kComMsg), 0u);

    port.SetMask();
    EXPECT_EQ(port.Close(), 0);
    EXPECT_FALSE(port.IsOpen());
    pty.Send("def");
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(view.Count(kComMsg), 0u);
    DWORD n = 0;
    char buf[4];
    EXPECT_NE(port.Read(buf, sizeof buf, &n, 0), 0);
    EXPECT_NE(port.Write("x", 1, &n, 10), 0);
}

TEST(Serial, MissingDeviceFailsToOpen)
{
    CSerialCWnd port;
    WinMessageRecorder view;
    EXPECT_NE(port.OpenLink("/dev/sonavelt-no-such-port", &view), 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.OpenLink("", &view), 0);
    EXPECT_FALSE(port.IsOpen());
}

// A line that takes the open but refuses the line settings, like an adapter without 57600 baud.
class RefusingSetup : public CSerialCWnd
{
public:
    long Setup(EBaudrate, EDataBits, EParity, EStopBits) override { return 22; }
};

TEST(Serial, PortThatCannotBeSetUpIsClosedAgainAndReportedAsFailure)
{
    PtyPair pty;
    RefusingSetup port;
    WinMessageRecorder view;
    EXPECT_EQ(port.OpenLink(pty.path, &view), 22);
    EXPECT_FALSE(port.IsOpen());
    // The device is free again: a proper port opens it.
    CSerialCWnd other;
    EXPECT_EQ(other.OpenLink(pty.path, &view), 0);
}

TEST(Serial, OpeningAgainClosesTheFirstPortAndFollowsTheNewOne)
{
    PtyPair a, b;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(a.path, &view), 0);
    ASSERT_EQ(port.OpenLink(b.path, &view), 0);
    b.Send("B");
    EXPECT_EQ(ReadAll(port, 1), "B");
    DWORD n = 0;
    port.Write("x", 1, &n, 1000);
    EXPECT_EQ(b.Receive(1), "x");
    EXPECT_TRUE(a.Receive(1, 10).isEmpty());
}

} // namespace

namespace {

TEST(Serial, LosingTheDeviceIsPostedOnceAsAnErrorEventAndClosesThePort)
{
    PtyPair pty;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    // Closing the device side is what an unplugged adapter looks like to the port: reads fail.
    ::close(pty.master);
    pty.master = ::open("/dev/null", O_RDONLY); // keeps the pair's destructor harmless
    const auto errorEvent = [&]() -> const WinMessageRecorder::Msg* {
        for (const auto& m : view.got) {
            if (m.msg == kComMsg && (LoWord(m.wParam) & CSerial::EEventError))
                return &m;
        }
        return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return errorEvent() != nullptr; }, 3000));
    EXPECT_NE(HiWord(errorEvent()->wParam), 0u); // the error code rides in the high word
    EXPECT_FALSE(port.IsOpen());
    // Reported once, not again on every turn of the event loop.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(view.Count(kComMsg), 1u);
}

// The device sends its last bytes and goes at once: what the port had taken in before it found the line gone is
// still read, once.
TEST(Serial, BytesThatCameBeforeTheLineHungUpAreStillRead)
{
    PtyPair pty;
    CSerialCWnd port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    const QByteArray last("\x5A\x5A\x5A\xAB\x01", 5);
    pty.Send(last);
    ASSERT_TRUE(PumpUntil([&] { return view.Count(kComMsg) > 0; })); // announced, not yet read
    ::close(pty.master);
    pty.master = ::open("/dev/null", O_RDONLY);
    ASSERT_TRUE(PumpUntil([&] { return !port.IsOpen(); }, 3000));

    char buf[64];
    DWORD n = 0;
    EXPECT_EQ(port.Read(buf, 3, &n, 50), 0);
    EXPECT_EQ(QByteArray(buf, n), last.left(3));
    EXPECT_EQ(ReadAll(port, 2), last.mid(3));
    EXPECT_NE(port.Read(buf, sizeof buf, &n, 50), 0) << "nothing more once they are taken";
    EXPECT_EQ(n, 0u);
}

// Qt reads the port whenever its read notifier fires; on a fast line the bytes may have been taken already
// (by a read that waited for them), and a raw line then reads nothing. That is no lost device.
TEST(Serial, AReadThatFindsTheLineEmptyKeepsThePortAndItsNotifications)
{
    class Probe : public CSerialCWnd
    {
    public:
        QSocketNotifier* ReadNotifier() const
        {
            for (auto* n : Port()->findChildren<QSocketNotifier*>())
                if (n->type() == QSocketNotifier::Read)
                    return n;
            return nullptr;
        }
    };
    PtyPair pty;
    Probe port;
    WinMessageRecorder view;
    ASSERT_EQ(port.OpenLink(pty.path, &view), 0);
    pty.Send("ab");
    ASSERT_EQ(ReadAll(port, 2), QByteArray("ab"));
    QSocketNotifier* notifier = port.ReadNotifier();
    ASSERT_NE(notifier, nullptr);
    view.got.clear();
    // The notifier fires with the line empty, as when its bytes were taken between the poll and now.
    QEvent act(QEvent::SockAct);
    QCoreApplication::sendEvent(notifier, &act);
    PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(view.Count(kComMsg), 0u);
    // Bytes that come later are still announced and read.
    pty.Send("cd");
    ASSERT_TRUE(PumpUntil([&] { return view.Count(kComMsg) > 0; }, 3000));
    EXPECT_EQ(LoWord(view.got.front().wParam) & CSerial::EEventRecv, CSerial::EEventRecv);
    EXPECT_EQ(ReadAll(port, 2), QByteArray("cd"));
}

} // namespace
