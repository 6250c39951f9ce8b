// The processor refusing requests, over a TCP link to the simulated processor on loopback: every refused
// request is told once in the language of the moment, a refused call or effect preset takes its busy notice
// down at once, a burst of refused edits is told once by the program's real box, and the queue moves on.
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "app/DisplayDlg.h"
#include "model/Audio_Data.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumEdit.h"
#include "pages/VeltroDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/ModalBoxWatcher.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

namespace {

const QString kEditRefused = QStringLiteral("The device refused a change: the screen and the device may now differ!");

class RefusalView : public LinkedViewTest
{
protected:
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectToEnglishPeer(core, server));
        notifier.rec->boxes.clear();
    }
    void ClickHome(int id)
    {
        auto* b = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    void TypeInto(int editId, const QString& text)
    {
        auto* edit = view->EffectPage()->findChild<CNumEdit*>(QStringLiteral("id%1").arg(editId));
        ASSERT_NE(edit, nullptr) << editId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    std::size_t Received(BYTE command) const
    {
        return static_cast<std::size_t>(std::count_if(core.Received().begin(), core.Received().end(),
                                                      [&](const peer::PeerFrame& f) { return f.command == command; }));
    }
    // Until only the idle level request is left and the boxes the parser's hooks asked for are shown.
    bool Idle()
    {
        const bool idle = AdvanceUntil([&] {
            const CSendData* head = view->GetCommand()->GetHead();
            return view->GetCommand()->GetCount() <= 1 && (!head || head->GetCommand() == CMD_READ_LEVELS);
        });
        QCoreApplication::processEvents();
        return idle;
    }
    peer::EffectBlock ProcessorEffect() const
    {
        peer::EffectBlock e{};
        std::copy_n(core.Current().begin() + peer::kEffectOffset, e.size(), e.begin());
        return e;
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
};

TEST_F(RefusalView, ARefusedCallOrEffectPresetIsToldOnceAndItsNoticeGoesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const peer::Image before = core.Current();
    core.Faults().refuse = -1; // the idle level requests too, which are never told
    struct Case
    {
        int button;
        bool chinese;
        const char* told;
    };
    const Case cases[] = {
        {2166, false, "The device refused to call preset group 11!"},
        {5430, false, "The device refused the effect preset!"},
        {2167, true, "机器拒绝调用第13组预置!"},
        {5433, true, "机器拒绝了效果预置!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.chinese)
            view->OnLanguageChinese();
        notifier.rec->boxes.clear();
        ClickHome(c.button);
        ASSERT_EQ(view->m_nBusy, 1);
        ASSERT_TRUE(view->BusyNotice()->isVisible());
        ASSERT_TRUE(AdvanceUntil([&] { return view->m_nBusy == 0; }));
        EXPECT_FALSE(view->BusyNotice()->isVisible()) << "the refusal ends the request";
        ASSERT_TRUE(Idle());
        EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(view->m_nConnected, 1);
    }
    EXPECT_EQ(core.Current(), before);

    // The queue moved on: once the processor answers again, a call loads its group.
    core.Faults().refuse = 0;
    notifier.rec->boxes.clear();
    ClickHome(2168);
    ASSERT_TRUE(AdvanceUntil([&] { return view->m_nBusy == 0 && Received(CMD_RECALL_PRESET) == 3; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(core.Current(), core.Preset(15));
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

TEST_F(RefusalView, ABurstOfRefusedEditsIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(2);
    ASSERT_TRUE(view->EffectPage()->isVisible());
    const peer::EffectBlock before = ProcessorEffect();

    // The program's real box: it blocks the window while the rest of the burst is refused, and the user
    // closes it once the queue is quiet.
    SetNotifier(nullptr);
    ModalBoxWatcher boxes([&](QMessageBox&) { EXPECT_TRUE(Idle()); });

    // Three edits at once: the reverb time, an echo delay and the high-pass, which travels in steps.
    core.Faults().refuse = -1;
    const std::size_t writes = Received(CMD_WRITE_ITEM);
    TypeInto(IDC_EFF_REVERB_TIME, QStringLiteral("4.2"));
    TypeInto(IDC_EFF_ECHO_DELAY_L, QStringLiteral("180"));
    TypeInto(IDC_EFF_HPF_FREQ, QStringLiteral("160"));
    ASSERT_TRUE(AdvanceUntil([&] { return Received(CMD_WRITE_ITEM) >= writes + 3; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});
    EXPECT_EQ(ProcessorEffect(), before) << "every edit was refused";
    EXPECT_EQ(view->m_nConnected, 1);

    // The queue moved on: an edit made once the processor takes them again gets through, and is not told.
    core.Faults().refuse = 0;
    ASSERT_TRUE(Idle());
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("77"));
    ASSERT_TRUE(AdvanceUntil([&] { return ProcessorEffect()[11] == 77; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});

    // A later burst, after the box was closed, is told again.
    core.Faults().refuse = -1;
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("33"));
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() == 2; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(boxes.Texts(), (QStringList{kEditRefused, kEditRefused}));
    EXPECT_EQ(ProcessorEffect()[11], 77);
}

} // namespace
