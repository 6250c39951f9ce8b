#include "platform/Color.h"
#include "platform/Dlu.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/WinMessage.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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
