// The processor refusing requests, over a TCP link to the simulated processor on loopback: every refused
// request is told once in the language of the moment, a refused call or effect preset takes its busy notice
// down at once, and the queue moves on. With the program's real boxes, closed as soon as they open: one box
// for each thing the user did, however many of its frames are refused after the box closed and however late
// the processor answers; what is refused while a box is open comes in the next box, never on top of it, and
// what was refused before the link was lost is told before the lost link, also when the processor refuses
// and hangs up at once (over COM on a pseudo-terminal too). A box waiting its turn holds no one: a question
// answered while a refusal comes in is acted on at once.
#include "DialogScript.h"
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "app/DisplayDlg.h"
#include "app/SystemDlg.h"
#include "link/DeviceRequests.h"
#include "model/Archive.h"
#include "model/Audio_Data.h"
#include "pages/EFFEQDlg.h"
#include "model/Audio_InData.h"
#include "model/Filter.h"
#include "model/ProgramSerialize.h"
#include "pages/BandRowStrip.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "pages/VeltroDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/BoxUser.h"
#include "support/ModalBoxWatcher.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowMouse.h"

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString kEditRefused = QStringLiteral("The device refused a change: the screen and the device may now differ!");
const QString kCallRefused = QStringLiteral("The device refused to call Sys group 1!");
const QString kLinkLost = QStringLiteral("Unable to Open Network Link!");

class RefusalView : public LinkedViewTest
{
protected:
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectToEnglishPeer(core, server));
        notifier.rec->boxes.clear();
    }
    // Connects again after the processor hung up, and waits until its program has been read.
    void Reconnect()
    {
        QSignalSpy programLoaded(view->PageDialog(g_curPage.nPage), &CLivePage::pageRefreshed);
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
        ASSERT_TRUE(AdvanceUntil([&] { return view->m_nBusy == 0 && programLoaded.count() > 0; }));
        ASSERT_TRUE(Idle());
    }
    void ClickHome(int id)
    {
        auto* b = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    void TypeInto(int editId, const QString& text) { TypeInto(view->EffectPage(), editId, text); }
    // Into the edit of the page shown; a box closed before may have left the window inactive.
    static void TypeInto(QWidget* page, int editId, const QString& text)
    {
        auto* edit = page->findChild<CNumEdit*>(QStringLiteral("id%1").arg(editId));
        ASSERT_NE(edit, nullptr) << editId;
        page->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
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
        {2166, false, "The device refused to call Sys group 1!"},
        {5430, false, "The device refused the effect preset!"},
        {2167, true, "机器拒绝调用第3组系统数据!"},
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

TEST_F(RefusalView, ARefusedCallOrSaveNamesTheGroupAsThePresetGroupDialogDoes)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    DialogRunnerGuard runner;
    SetNotifier(nullptr);
    ModalBoxWatcher boxes;
    core.Faults().refuse = -1;
    struct Case
    {
        int mode;
        int row;
        bool chinese;
        const char* told;
    };
    const Case cases[] = {
        {CSystemDlg::kCall, 0, false, "The device refused to call Sys group 1!"},
        {CSystemDlg::kCall, 13, false, "The device refused to call User group 4!"},
        {CSystemDlg::kCall, 19, true, "机器拒绝调用第10组用户数据!"},
        {CSystemDlg::kCall, 9, true, "机器拒绝调用第10组系统数据!"},
        {CSystemDlg::kSave, 2, false, "The device refused to save User group 3!"},
        {CSystemDlg::kSave, 4, true, "机器拒绝保存第5组用户数据!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        g_nLanguage = c.chinese ? 1 : 0;
        const int told = boxes.Count();
        const bool call = c.mode == CSystemDlg::kCall;
        ScriptDialogs<CSystemDlg>([&](CSystemDlg& d) {
            QTableWidget* list = d.List();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(c.row, 1)).center());
            auto* button = d.findChild<QPushButton*>(QStringLiteral("id%1").arg(call ? 2166 : 2167));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QTest::mouseClick(view->Button(call ? IDC_PRESET_CALL : IDC_PRESET_SAVE), Qt::LeftButton);
        ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > told; }));
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(boxes.WaitAllClosed());
        EXPECT_EQ(boxes.Texts().mid(told), QStringList{QString::fromUtf8(c.told)});
    }
}

TEST_F(RefusalView, ABurstOfRefusedEditsIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(2);
    ASSERT_TRUE(view->EffectPage()->isVisible());
    const peer::EffectBlock before = ProcessorEffect();

    // The program's real box, closed at once: the rest of the burst (the high-pass's steps among it) is
    // refused after it closed.
    SetNotifier(nullptr);
    ModalBoxWatcher boxes;

    // Three edits at once: the reverb time, an echo delay and the high-pass, which travels in steps.
    core.Faults().refuse = -1;
    const std::size_t writes = Received(CMD_WRITE_ITEM);
    TypeInto(IDC_EFF_REVERB_TIME, QStringLiteral("4.2"));
    TypeInto(IDC_EFF_ECHO_DELAY_L, QStringLiteral("180"));
    TypeInto(IDC_EFF_HPF_FREQ, QStringLiteral("160"));
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > 0; }));
    const std::size_t writesAtTheBox = Received(CMD_WRITE_ITEM);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_GT(Received(CMD_WRITE_ITEM), writesAtTheBox) << "frames of the burst were refused after the box";
    EXPECT_GE(Received(CMD_WRITE_ITEM), writes + 6);
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});
    EXPECT_EQ(ProcessorEffect(), before) << "every edit was refused";
    EXPECT_EQ(view->m_nConnected, 1);

    // The queue moved on: an edit made once the processor takes them again gets through, and is not told.
    core.Faults().refuse = 0;
    ASSERT_TRUE(Idle());
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("77"));
    ASSERT_TRUE(AdvanceUntil([&] { return ProcessorEffect()[11] == 77; }));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});

    // A later burst, after the box was closed, is told again.
    core.Faults().refuse = -1;
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("33"));
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() == 2; }));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_EQ(boxes.Texts(), (QStringList{kEditRefused, kEditRefused}));
    EXPECT_EQ(boxes.MostOpen(), 1);
    EXPECT_EQ(ProcessorEffect()[11], 77);
}

TEST_F(RefusalView, ATypedCrossoverIsOneBoxHoweverSoonItIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(3);
    ASSERT_TRUE(view->InputPage()->isVisible());
    const CFilter& lowPass = *view->m_pAudioData->GetInData(kInputC)->GetFilter(CAudio_InData::kLowPassIndex);
    ASSERT_EQ(lowPass.GetFreq(), 20000);
    SetNotifier(nullptr);
    ModalBoxWatcher boxes;
    core.Faults().refuse = -1;

    // Far from the old value: the frequency goes out an octave at a time, nine frames in all.
    const std::size_t writes = Received(CMD_WRITE_ITEM);
    TypeInto(view->InputPage(), IDC_IN_LPF_FREQ, QStringLiteral("100"));
    ASSERT_EQ(lowPass.GetFreq(), 100);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_EQ(Received(CMD_WRITE_ITEM), writes + 9);
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});

    // An edit made after the series is told, once.
    const std::size_t seriesWrites = Received(CMD_WRITE_ITEM);
    TypeInto(view->InputPage(), IDC_IN_HPF_FREQ, QStringLiteral("50"));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_GT(Received(CMD_WRITE_ITEM), seriesWrites);

    EXPECT_EQ(boxes.Texts(), (QStringList{kEditRefused, kEditRefused}));
    EXPECT_EQ(boxes.MostOpen(), 1);
}

TEST_F(RefusalView, AClickMadeWhileAToldSeriesStillGoesOutIsToldInABoxOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(3);
    ASSERT_TRUE(view->InputPage()->isVisible());
    const CAudio_InData& mic = *view->m_pAudioData->GetInData(kInputC);
    const CFilter& lowPass = *mic.GetFilter(CAudio_InData::kLowPassIndex);
    CNumSpin* spin = view->InputPage()->Bands()->GainSpin(0);
    const CFilter& band = *mic.GetFilter(view->InputPage()->Bands()->BandOfRow(0));
    const QPoint up(spin->width() / 2, spin->height() / 4);
    SetNotifier(nullptr);
    ModalBoxWatcher boxes;
    core.Faults().refuse = -1;
    for (const int lateMs : {0, 1200}) {
        SCOPED_TRACE(lateMs);
        core.Faults().lateMs = lateMs;
        const int told = boxes.Count();
        const int gain = band.GetGainIndex();

        // The low-pass goes out an octave at a time; its box is closed as soon as it opens.
        TypeInto(view->InputPage(), IDC_IN_LPF_FREQ, lateMs == 0 ? QStringLiteral("100") : QStringLiteral("20000"));
        ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > told; }));
        ASSERT_NE(lowPass.GetSentFreq(), lowPass.GetFreq()) << "the series still goes out";

        // The user's next click, on a band's gain arrow: refused too, and told.
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        WindowMouse(spin).Click(up);
        ASSERT_EQ(band.GetGainIndex(), gain + 1);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(boxes.WaitAllClosed());
        EXPECT_EQ(lowPass.GetSentFreq(), lowPass.GetFreq());
        EXPECT_EQ(boxes.Count(), told + 2) << "the click's refusal has its own box";
    }
    EXPECT_EQ(boxes.Texts(), QStringList(4, kEditRefused));
    EXPECT_EQ(boxes.MostOpen(), 1);
}

TEST_F(RefusalView, AHeldArrowIsOneBoxWhenTheProcessorAnswersLate)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(4);
    CNumSpin* spin = view->OutputPage()->Bands()->GainSpin(1);
    const QPoint up(spin->width() / 2, spin->height() / 4);
    const WindowMouse mouse(spin);
    SetNotifier(nullptr);
    // The user lets go while the box is open and closes it at once.
    ModalBoxWatcher boxes([&](QMessageBox&) { mouse.Release(up); });
    core.Faults().refuse = -1;
    core.Faults().lateMs = 1200;
    const std::size_t writes = Received(CMD_WRITE_ITEM);

    mouse.Press(up);
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > 0; }));
    const std::size_t writesAtTheBox = Received(CMD_WRITE_ITEM);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_GT(writesAtTheBox, writes);
    EXPECT_GT(Received(CMD_WRITE_ITEM), writesAtTheBox) << "frames of the hold were refused after the box";
    EXPECT_EQ(boxes.Texts(), QStringList{kEditRefused});
    EXPECT_FALSE(spin->IsHeld());
}

TEST_F(RefusalView, ALinkLostWhileARefusalBoxIsOpenIsToldOnceTheBoxIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    bool heldBack = false;
    // The user reads the refusal while the link is lost, and closes it a while later.
    ModalBoxWatcher boxes([&](QMessageBox& box) {
        if (box.text() != kEditRefused)
            return;
        server.DropConnections();
        QTimer::singleShot(500, &box, [&] {
            heldBack = view->m_nConnected == 0 && boxes.Count() == 1 && box.isVisible();
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        EXPECT_TRUE(PumpUntil([&] { return view->m_nConnected == 0 && boxes.Count() == 2; }));
    });
    core.Faults().refuse = -1;
    view->SelectPage(2);
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("33"));
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() == 2; }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(boxes.WaitAllClosed());
    EXPECT_TRUE(heldBack) << "the lost link waited for the refusal box";
    EXPECT_EQ(boxes.Texts(), (QStringList{kEditRefused, QStringLiteral("Unable to Open Network Link!")}));
    EXPECT_EQ(boxes.MostOpen(), 1);
    EXPECT_EQ(view->m_nConnected, 0);
}

TEST_F(RefusalView, AnEditAndACallRefusedTogetherAreBothToldOneBoxAtATime)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    // The user reads the first box while the link goes on: the other refusal comes while it is open.
    ModalBoxWatcher boxes([&](QMessageBox&) { EXPECT_TRUE(Idle()); });
    core.Faults().refuse = -1;

    view->SelectPage(2);
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("33"));
    view->SelectPage(0);
    ClickHome(2166);
    ASSERT_TRUE(AdvanceUntil([&] { return view->m_nBusy == 0; }));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(boxes.WaitAllClosed());
    QStringList told = boxes.Texts();
    told.sort();
    EXPECT_EQ(told, (QStringList{kEditRefused, QStringLiteral("The device refused to call Sys group 1!")}));
    EXPECT_EQ(boxes.MostOpen(), 1);
}

// The user reads a box while the processor refuses an edit and a call and then the link is lost: the
// refusals come before the lost link, whether the box read is the first refusal's or another one.
class RefusalsBeforeALostLink : public RefusalView, public ::testing::WithParamInterface<bool>
{};

TEST_P(RefusalsBeforeALostLink, AreToldBeforeIt)
{
    const bool anotherBoxFirst = GetParam();
    const QString reading = QStringLiteral("A box the user is reading");
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    core.Faults().refuse = -1;
    // Queued; they go out as the link's clock moves on.
    view->SelectPage(2);
    TypeInto(IDC_EFF_ECHO_VOLUME, QStringLiteral("33"));
    view->SelectPage(0);
    ClickHome(2166);
    if (anotherBoxFirst)
        QTimer::singleShot(1, view.get(), [&] { MessageBox(view.get(), reading); });

    bool dropped = false;
    // The user keeps the first box open until both requests were refused and the link is then lost.
    BoxUser user([&](QMessageBox&) -> BoxUser::Button {
        if (!dropped) {
            if (!QueueIdle() || view->m_nBusy != 0) {
                clock->Advance(CLinkControl::kNetTimerMs);
                return std::nullopt;
            }
            QCoreApplication::sendPostedEvents(); // the refusals' boxes are asked for
            dropped = true;
            server.DropConnections();
            return std::nullopt;
        }
        if (view->m_nConnected != 0)
            return std::nullopt;
        return QMessageBox::Ok;
    });
    ASSERT_TRUE(AdvanceUntil([&] { return !user.Seen().isEmpty(); }));
    ASSERT_TRUE(PumpUntil([&] { return user.Seen().contains(kLinkLost); }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    const QStringList seen = user.Seen();
    ASSERT_EQ(seen.size(), anotherBoxFirst ? 4 : 3) << seen.join(u'|').toStdString();
    EXPECT_EQ(seen.first() == reading, anotherBoxFirst);
    QStringList refusals = seen.mid(anotherBoxFirst ? 1 : 0, 2);
    refusals.sort();
    EXPECT_EQ(refusals, (QStringList{kEditRefused, kCallRefused}));
    EXPECT_EQ(seen.last(), kLinkLost);
    EXPECT_EQ(user.MostOpen(), 1);
    EXPECT_EQ(view->m_nConnected, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstBox, RefusalsBeforeALostLink, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AnotherBox" : "TheFirstRefusal";
                         });

// The processor refuses a call and hangs up in the same write. The refusal was read before the link was
// lost, so it is told first, whichever of the bytes and the close the link notices first; tried a few times,
// as that order varies from one try to the next.
TEST_F(RefusalView, ARefusalThatComesWithTheEndOfTheConnectionIsToldBeforeTheLostLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    core.Faults().refuseAndHangUp = CMD_RECALL_PRESET;
    BoxUser user([](QMessageBox&) -> BoxUser::Button { return QMessageBox::Ok; });
    QStringList expected;
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
        ClickHome(2166);
        ASSERT_TRUE(AdvanceUntil([&] { return view->m_nConnected == 0; }));
        expected << kCallRefused << kLinkLost;
        ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() == expected.size(); }));
        ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());
        ASSERT_EQ(user.Seen().join(u'|').toStdString(), expected.join(u'|').toStdString());
    }
    EXPECT_EQ(user.MostOpen(), 1);
}

// A refused save has a box of its own, told as it is read too: the processor refuses the download of an
// imported program and hangs up in the same write.
TEST_F(RefusalView, ARefusedSaveThatComesWithTheEndOfTheConnectionIsToldBeforeTheLostLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    const SeamGuard seams;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("room.dia"));
    ArchiveWriter ar;
    Serialize(ar, *view->m_pAudioData);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(ar.Bytes().data()), static_cast<qint64>(ar.Bytes().size()));
    }
    core.Faults().refuseAndHangUp = CMD_WRITE_PRESET;
    BoxUser user([](QMessageBox&) -> BoxUser::Button { return QMessageBox::Ok; });
    const QString notSaved = QString::fromUtf8(CDeviceRequests::kSaveFailedEnglish);
    QStringList expected;
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
        seams.dialogs->answers = {path};
        QTest::mouseClick(view->Button(IDC_IMPORT), Qt::LeftButton);
        ASSERT_TRUE(AdvanceUntil([&] { return view->m_nConnected == 0; }));
        expected << notSaved << kLinkLost;
        ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() == expected.size(); }));
        ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());
        ASSERT_EQ(user.Seen().join(u'|').toStdString(), expected.join(u'|').toStdString());
    }
}

// The same over COM: the processor refuses a call and hangs up the line right behind the refusal's bytes.
class RefusalViewCom : public ComPeerViewTest
{};

TEST_F(RefusalViewCom, ARefusalRightBeforeTheLineHangsUpIsToldBeforeTheLostLink)
{
    peer::SystemValues sys = peer::FactorySystemValues();
    sys[0] = 0; // English
    core.SetSystem(sys);
    ASSERT_NO_FATAL_FAILURE(StartView());
    ASSERT_TRUE(Connect());
    SetNotifier(nullptr);
    core.Faults().refuseAndHangUp = CMD_RECALL_PRESET;
    BoxUser user([](QMessageBox&) -> BoxUser::Button { return QMessageBox::Ok; });
    auto* call = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id2166"));
    ASSERT_NE(call, nullptr);
    QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(call->width() / 2, call->height() / 2));
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 0 && user.Seen().size() == 2; }, 20000))
        << user.Seen().join(u'|').toStdString();
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());
    EXPECT_EQ(user.Seen().join(u'|').toStdString(),
              (QStringList{kCallRefused, QStringLiteral("Unable to Open Com Link!")}.join(u'|').toStdString()));
    EXPECT_EQ(Received(CMD_RECALL_PRESET), 1U);
}

TEST_F(RefusalView, AReplaceQuestionAnsweredWhileARefusalArrivesWritesTheFileWhenTheUserAnswers)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    SetNotifier(nullptr);
    const SeamGuard seams;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("room.dia"));
    const auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    ArchiveWriter ar;
    Serialize(ar, *view->m_pAudioData);
    const QByteArray program(reinterpret_cast<const char*>(ar.Bytes().data()),
                             static_cast<qsizetype>(ar.Bytes().size()));
    seams.dialogs->answers = {path};

    // A call the processor refuses goes out while the user reads the question.
    core.Faults().refuse = -1;
    ClickHome(2166);
    bool refusalIn = false;
    std::optional<bool> writtenWhenTold;
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (box.text().contains(QStringLiteral("already exists"))) {
            if (view->m_nBusy != 0) {
                clock->Advance(CLinkControl::kNetTimerMs);
                return std::nullopt;
            }
            if (!refusalIn) {
                refusalIn = true;
                QCoreApplication::sendPostedEvents(); // the refusal's box is asked for
                return std::nullopt;
            }
            return QMessageBox::Yes;
        }
        if (!writtenWhenTold)
            writtenWhenTold = read() == program;
        return QMessageBox::Ok;
    });
    QTest::mouseClick(view->Button(IDC_EXPORT), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() == 2; }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    ASSERT_EQ(user.Seen().size(), 2);
    EXPECT_TRUE(user.Seen().first().contains(QStringLiteral("room.dia")));
    EXPECT_EQ(user.Seen().last(), kCallRefused);
    EXPECT_EQ(writtenWhenTold, true) << "written when the user answered, not once the refusal box was closed";
    EXPECT_EQ(read(), program);
}

} // namespace
