#include "platform/Color.h"
#include "platform/Dlu.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/WinMessage.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

class Receiver : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        auto* m = static_cast<WinMessageEvent*>(e);
        got.push_back({m->msg, m->wParam, m->lParam});
        m->result = static_cast<LRESULT>(m->msg) + 1;
        return true;
    }
    struct Msg
    {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    std::vector<Msg> got;
};

TEST(WinMessage, PostedFromAnotherThreadArrivesInOrderOnTheReceiversThread)
{
    Receiver r;
    std::thread worker([&] {
        PostWinMessage(&r, WM_USER + 110, 1, -2);
        PostWinMessage(&r, WM_USER + 124, MakeWParam(3, 4), 5);
    });
    worker.join();
    EXPECT_TRUE(r.got.empty()); // nothing until the loop runs
    QCoreApplication::processEvents();
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0].msg, WM_USER + 110);
    EXPECT_EQ(r.got[0].l, -2);
    EXPECT_EQ(LoWord(r.got[1].w), 3u);
    EXPECT_EQ(HiWord(r.got[1].w), 4u);
}

// A flood of equal messages (a processor streaming the same reply) must not pile up in the queue: a repeat
// of the last message still waiting is dropped, and every message that differs still arrives, in order.
TEST(WinMessage, ARepeatOfTheLastMessageStillWaitingIsNotQueuedAgainButEveryOtherIs)
{
    Receiver r;
    std::thread worker([&] {
        for (int i = 0; i < 100000; ++i) {
            PostWinMessage(&r, WM_USER + 115);
            if (i % 10000 == 0)
                PostWinMessage(&r, WM_USER + 110, static_cast<WPARAM>(i / 10000), 0);
        }
        PostWinMessage(&r, WM_USER + 115, 0, 1); // differs in lParam only
    });
    worker.join();
    QCoreApplication::processEvents();
    // Each run of equal messages between two others arrives once: 115, 110(0), 115, 110(1), ..., 110(9), 115.
    ASSERT_EQ(r.got.size(), 22u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(r.got[2 * k].msg, WM_USER + 115u);
        EXPECT_EQ(r.got[2 * k + 1].msg, WM_USER + 110u);
        EXPECT_EQ(r.got[2 * k + 1].w, k);
    }
    EXPECT_EQ(r.got[20].msg, WM_USER + 115u);
    EXPECT_EQ(r.got[20].l, 0);
    EXPECT_EQ(r.got[21].l, 1);
    // Delivered, it waits no longer: the same message is queued again.
    PostWinMessage(&r, WM_USER + 115, 0, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.got.size(), 23u);
}

// A control that posts its value: back at an earlier value before the first message is delivered, the
// receiver must still end on the value the control shows.
TEST(WinMessage, AValueBackAtAnEarlierOneStillWaitingArrivesLast)
{
    Receiver r;
    constexpr UINT kChanged = WM_USER + 140;
    for (const LPARAM pos : {6, 5, 6, 6, 5})
        PostWinMessage(&r, kChanged, 1004, pos);
    QCoreApplication::processEvents();
    std::vector<LPARAM> seen;
    for (const auto& m : r.got)
        seen.push_back(m.l);
    EXPECT_EQ(seen, (std::vector<LPARAM>{6, 5, 6, 5}));
}

// Threads posting at once: each thread's own distinct messages all arrive, in its order, whatever floods of
// equal messages the others send meanwhile.
TEST(WinMessage, NoDistinctMessageIsLostWhenThreadsPostAtOnce)
{
    Receiver r;
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&r, &done, t] {
            for (int k = 0; k < kEach; ++k) {
                PostWinMessage(&r, WM_USER + 150 + static_cast<UINT>(t), static_cast<WPARAM>(k), 0);
                for (int flood = 0; flood < 5; ++flood)
                    PostWinMessage(&r, WM_USER + 115);
            }
            ++done;
        });
    }
    // Deliver while they post, so messages leave the waiting state under the posting threads' feet.
    while (done.load() < kThreads)
        QCoreApplication::processEvents();
    for (auto& th : threads)
        th.join();
    QCoreApplication::processEvents();
    std::vector<std::vector<WPARAM>> perThread(kThreads);
    for (const auto& m : r.got) {
        if (m.msg >= WM_USER + 150 && m.msg < WM_USER + 150 + kThreads)
            perThread[m.msg - (WM_USER + 150)].push_back(m.w);
    }
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(perThread[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int k = 0; k < kEach; ++k)
            ASSERT_EQ(perThread[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)], static_cast<WPARAM>(k));
    }
}

TEST(WinMessage, AnEqualMessagePostedWhileItsReceiverRunsIsDeliveredAgain)
{
    // The receiver reads the state when it runs: a result that comes in meanwhile needs its own delivery.
    class Reposting : public Receiver
    {
    public:
        bool event(QEvent* e) override
        {
            const bool handled = Receiver::event(e);
            if (e->type() == WinMessageEvent::EventType() && got.size() == 1)
                PostWinMessage(this, WM_USER + 110);
            return handled;
        }
    } r;
    PostWinMessage(&r, WM_USER + 110);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(r.got.size(), 2u);
}

TEST(WinMessage, AMessageDroppedWithItsTargetWaitsNoLonger)
{
    auto first = std::make_unique<Receiver>();
    const QObject* address = first.get();
    PostWinMessage(first.get(), WM_USER + 112);
    first.reset();
    // A new object often takes the same address; its messages must not be taken for the dropped one.
    auto second = std::make_unique<Receiver>();
    PostWinMessage(second.get(), WM_USER + 112);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->got.size(), 1u) << (second.get() == address ? "same address" : "other address");
}

TEST(WinMessage, SentIsDeliveredAtOnceWithItsResult)
{
    Receiver r;
    EXPECT_EQ(SendWinMessage(&r, WM_USER + 117), LRESULT(WM_USER + 118));
    EXPECT_EQ(r.got.size(), 1u);
    EXPECT_EQ(SendWinMessage(nullptr, WM_USER), 0);
}

TEST(Color, ColorRefIsBlueGreenRed)
{
    EXPECT_EQ(FromColorRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(FromColorRef(0xF5ECE5), QColor(0xE5, 0xEC, 0xF5));
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(ToColorRef(QColor(1, 2, 3)), 0x030201u);
}

TEST(Dlu, FixedRulePerFont)
{
    EXPECT_EQ(DluRect(10, 20, 100, 40, DluFont::Arial8), QRect(15, 35, 150, 70));
    EXPECT_EQ(DluRect(10, 20, 100, 40, DluFont::Other), QRect(18, 40, 175, 80));
}

TEST(MessageBox, PicksTheLanguageAndIsRecorded)
{
    NotifierGuard guard;
    const int saved = g_nLanguage;
    g_nLanguage = 0;
    MessageBox2(nullptr, "Out of Range", "超出范围", MbIcon::Warning);
    g_nLanguage = 1;
    MessageBox2(nullptr, "Out of Range", "超出范围");
    g_nLanguage = 7;
    MessageBox2(nullptr, "Out of Range", "超出范围");
    g_nLanguage = saved;
    EXPECT_EQ(guard.rec->Texts(), QStringList({"Out of Range", "超出范围", "超出范围"}));
    EXPECT_EQ(guard.rec->boxes[0].icon, MbIcon::Warning);
}

} // namespace
