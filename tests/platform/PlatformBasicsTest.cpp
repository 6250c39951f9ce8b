#include "platform/Color.h"
#include "platform/Dlu.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/WinMessage.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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
    struct Msg { UINT msg; WPARAM w; LPARAM l; };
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

// A flood of equal messages (a processor streaming the same reply) must not pile up in the queue: one
// waits at a time, and every message that differs still arrives, in order.
TEST(WinMessage, AMessageEqualToOneStillWaitingIsNotQueuedAgainButEveryOtherIs)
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
    ASSERT_EQ(r.got.size(), 12u);
    EXPECT_EQ(r.got[0].msg, WM_USER + 115u);
    for (std::size_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(r.got[k].msg, WM_USER + 110u);
        EXPECT_EQ(r.got[k].w, k - 1);
    }
    EXPECT_EQ(r.got[11].l, 1);
    // Delivered, it waits no longer: the same message is queued again.
    PostWinMessage(&r, WM_USER + 115);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.got.size(), 13u);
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
