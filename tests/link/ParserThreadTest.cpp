// The USB worker parses on its own thread: results must still reach the owner on the user-interface thread.
#include "ParserTestUtil.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace parsertest;

namespace {

// The reply is parsed on a worker thread. The head-finished hook runs there, but the owner's
// messages are delivered on this thread when Received sends the posted events: the effect block,
// then transfer done.
TEST(ParserThreads, MessagesParsedOnAWorkerReachTheOwnersThread)
{
    ResetTables();
    RecordingOwner owner;
    CCommand cmd;
    cmd.SetOwner(&owner);
    std::thread::id hookThread;
    cmd.SetHeadFinishedHook([&](const HeadFinished&) { hookThread = std::this_thread::get_id(); });
    // A written head is queued for the reply to match.
    cmd.AddCommand(MakeSendData({0, CMD_EFFECT_PRESET, BLOCK_EFFECT, 1, 0, ITEM_NONE}, Bytes(8)));
    cmd.MarkHeadWritten();
    Bytes reply = Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 1, ITEM_NONE, Bytes(kEffectBlockSize, 9));
    // Padded to 64 bytes, the size passed as one USB read.
    reply.resize(64, 0);

    std::thread worker([&] { cmd.OnUsbBytes(reply.data(), 64); });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(hookThread, workerId);
    EXPECT_EQ(owner.Received(), (std::vector<Message>{{WM_EFFECT_BLOCK_RECEIVED, 0, 0}, {WM_TRANSFER_DONE, 0, 0}}));
}

// A search window that notes on which thread the end of the search reached it.
class ThreadNotingWindow : public QObject
{
public:
    // Atomic because it is written on the other thread and read by the test thread.
    std::atomic<QThread*> deliveredOn{nullptr};
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        if (static_cast<WinMessageEvent*>(e)->msg == WM_ID_SEARCH_DONE)
            deliveredOn = QThread::currentThread();
        return true;
    }
};

TEST(ParserThreads, SearchWindowOnAnotherThreadGetsTheEndPosted)
{
    ResetTables();
    QThread other;
    other.start();
    ThreadNotingWindow window;
    // The window lives on the other thread, so its search-done message must be posted there, not
    // delivered on the parsing thread.
    window.moveToThread(&other);
    CCommand cmd;
    cmd.SetSearchWnd(&window);
    // A device-ID reply, parsed directly on this thread with no request queued.
    const Bytes reply = Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, {250}, 250);
    cmd.AssembleFrame(std::span<const BYTE>(reply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.deliveredOn.load() != nullptr; }, 10000));
    EXPECT_EQ(window.deliveredOn.load(), &other);
    // The thread is stopped before window and other are destroyed, window first.
    other.quit();
    other.wait();
}

} // namespace
