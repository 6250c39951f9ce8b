// The settings dialog as the view opens it (button 7007), driven by real events: the volume rules on every
// path, apply and close, values moved back after an apply on every path, the language, keys, device values out
// of range, output links, and the device ID changed on a COM link to the simulated processor and back.
#include "DialogScript.h"
#include "LinkedViewFixture.h"

#include "app/SetupDlg.h"
#include "controls/BitmapSlider.h"
#include "link/DeviceRequests.h"
#include "model/Audio_OutData.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/ValueRow.h"
#include "pages/VeltroDlg.h"
#include "peer/PeerTcpServer.h"
#include "model/Audio_EffectData.h"
#include "support/WheelNotches.h"

#include <QComboBox>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

// The user's typing: select what the edit shows and type over it.
void Type(CNumEdit* edit, const char* text, bool enter)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

void ClickSpin(CNumSpin* spin, bool up)
{
    const QPoint at(spin->width() / 2, up ? 2 : spin->height() - 3);
    QTest::mousePress(spin, Qt::LeftButton, {}, at);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
}

// Drags the slider's thumb from the left end to the right end.
void DragToTheEnd(CBitmapSlider* slider)
{
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(4, y));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, y));
    QTest::mouseMove(slider, QPoint(slider->width() - 2, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, y));
    QApplication::processEvents();
}

// Drags the thumb from where it stands to the first pixel that means `pos`.
void DragThumbTo(CBitmapSlider* slider, int pos)
{
    const int y = slider->height() / 2;
    int to = slider->Pos2Pixel(pos);
    while (slider->Pixel2Pos(to) < pos && to < slider->width())
        ++to;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->Pos2Pixel(slider->GetPos()), y));
    QTest::mouseMove(slider, QPoint(to, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(to, y));
}

// The ways the user moves a value row.
enum class Path { Typed, Drag, TrackClick, Wheel, Arrows, PageKeys, SpinArrows };

// Moves `row` to `target` along `path`, a step at a time where the path steps.
void MoveTo(CValueRow* row, int target, Path path)
{
    CBitmapSlider* s = row->Slider();
    const int y = s->height() / 2;
    for (int tries = 0; row->Value() != target && tries < 60; ++tries) {
        const bool up = target > row->Value();
        switch (path) {
        case Path::Typed: Type(row->Edit(), QByteArray::number(target).constData(), true); break;
        case Path::Drag: DragThumbTo(s, target); break;
        case Path::TrackClick: QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(up ? s->width() - 2 : 1, y)); break;
        case Path::Wheel: WheelNotches(s, up ? 1 : -1); break;
        // The horizontal arrows run against the picture; the Page keys go with it.
        case Path::Arrows: QTest::keyClick(s, up ? Qt::Key_Left : Qt::Key_Right); break;
        case Path::PageKeys: QTest::keyClick(s, up ? Qt::Key_PageDown : Qt::Key_PageUp); break;
        case Path::SpinArrows: ClickSpin(row->Spin(), up); break;
        }
        QCoreApplication::sendPostedEvents();
    }
}

template <class T>
T* Control(QWidget& dialog, int id)
{
    T* w = dialog.findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Opens the dialog from its button, runs `script` in it and returns the dialog's result.
int OpenSettings(CAudioView& view, std::function<void(CSetupDlg&)> script)
{
    int result = -1;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        script(d);
        result = d.result();
    });
    QTest::mouseClick(view.Button(IDC_SETTINGS), Qt::LeftButton);
    return result;
}

class SettingsOffline : public LinkedViewTest
{
protected:
    void SetUp() override
    {
        ResetSysSettings();
        ShowView(kLinkNone, {});
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        ResetSysSettings();
    }
    int Open(std::function<void(CSetupDlg&)> script) { return OpenSettings(*view, std::move(script)); }

    DialogRunnerGuard runner;
};

TEST_F(SettingsOffline, AMaximumNeverFallsBelowItsStartOnAnyPathAndClosingStoresNothing)
{
    const SysSettings before = g_sysSettings;
    Open([](CSetupDlg& d) {
        // Typed: music start 30, then the music maximum 20 goes back to 30.
        Type(d.StartRow(CSetupDlg::kMusic)->Edit(), "30", true);
        Type(d.MaxRow(CSetupDlg::kMusic)->Edit(), "20", true);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Value(), 30);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Slider()->GetPos(), 30);

        // Slider: microphone maximum 20, its start dragged to the end springs back to 20.
        Type(d.MaxRow(CSetupDlg::kMic)->Edit(), "20", true);
        DragToTheEnd(d.StartRow(CSetupDlg::kMic)->Slider());
        EXPECT_EQ(d.StartRow(CSetupDlg::kMic)->Slider()->GetPos(), 20);
        EXPECT_EQ(d.StartRow(CSetupDlg::kMic)->Spin()->GetPos(), 20);

        // Spin: the effect maximum stepped down below its start stays at the start.
        Type(d.StartRow(CSetupDlg::kEffect)->Edit(), "12", true);
        Type(d.MaxRow(CSetupDlg::kEffect)->Edit(), "12", true);
        ClickSpin(d.MaxRow(CSetupDlg::kEffect)->Spin(), false);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kEffect)->Value(), 12);
        ClickSpin(d.StartRow(CSetupDlg::kEffect)->Spin(), true);
        EXPECT_EQ(d.StartRow(CSetupDlg::kEffect)->Value(), 12);
        d.reject();
    });
    EXPECT_EQ(g_sysSettings, before) << "only the apply button stores the volumes";
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(SettingsOffline, ApplyTakesAValueStillBeingTypedAndSaysItStayedInTheProgram)
{
    Open([](CSetupDlg& d) {
        Type(d.StartRow(CSetupDlg::kMusic)->Edit(), "10", true);
        Type(d.MaxRow(CSetupDlg::kMusic)->Edit(), "45", false);
        CBitButton* apply = Control<CBitButton>(d, 1945);
        apply->setFocusPolicy(Qt::NoFocus); // the typed value is taken even when the click leaves the focus be
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "apply leaves the dialog open";
    });
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte], 45);
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 2], 10);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(CSetupDlg::kKeptEnglish)});
    EXPECT_EQ(view->GetCommand()->GetCount(), 0);
}

TEST_F(SettingsOffline, DeviceValuesOutOfRangeAreShownWithinIt)
{
    g_sysSettings[kSysEffectVolumeByte] = 200;
    g_sysSettings[kSysEffectVolumeByte + 2] = 90;
    g_sysSettings[kSysMicVolumeByte] = 10;
    g_sysSettings[kSysMicVolumeByte + 2] = 40;
    g_sysSettings[kSysPanelLockByte] = 7;
    doc.GetData().GetEffectData(0)->SetNoiseGate(180);
    Open([](CSetupDlg& d) {
        EXPECT_EQ(d.MaxRow(CSetupDlg::kEffect)->Value(), 50);
        EXPECT_EQ(d.StartRow(CSetupDlg::kEffect)->Value(), 50);
        // A start the processor holds above its maximum is shown at the maximum, as the dialog's own rule.
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMic)->Value(), 10);
        EXPECT_EQ(d.StartRow(CSetupDlg::kMic)->Value(), 10);
        EXPECT_EQ(d.StartRow(CSetupDlg::kMic)->Slider()->GetPos(), 10);
        EXPECT_LE(d.NoiseGateRow()->Value(), 100);
        for (int id : {1131, 1132, 1133})
            EXPECT_FALSE(Control<QAbstractButton>(d, id)->isChecked()) << id;
        QApplication::processEvents();
    });
    EXPECT_TRUE(notifier.rec->boxes.empty()) << "no range message for a value the user never typed";
}

TEST_F(SettingsOffline, EnterAndEscapeEndItAndNeverPressTheLanguageButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const int result = Open([key](CSetupDlg& d) {
            CBitButton* language = Control<CBitButton>(d, 2166);
            language->setFocus();
            QTest::keyClick(language, key);
        });
        EXPECT_EQ(result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(g_nLanguage, 0);
    }
}

TEST_F(SettingsOffline, TheLanguageButtonRetextsTheDialogAndTheView)
{
    Open([this](CSetupDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Seting"));
        QTest::mouseClick(Control<CBitButton>(d, 2166), Qt::LeftButton);
        EXPECT_EQ(g_nLanguage, 1);
        EXPECT_EQ(g_sysSettings[kSysLanguageByte], 1);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("设置"));
        EXPECT_TRUE(Control<CBitButton>(d, 2166)->IsChecked());
        EXPECT_EQ(view->Button(IDC_PAGE_FIRST)->CurrentBitmap(), IDB_PAGE_CN_SELECTED);
        EXPECT_EQ(view->HomePage()->OfflineMessage(), QString::fromUtf8("您没有联机,请联机!"));
    });
}

TEST_F(SettingsOffline, TheDeviceIdListOpensOnTheCurrentIdAndItsButtonServesComOnly)
{
    struct Case
    {
        int link;
        int id;
        QString shown;
        bool enabled;
    };
    for (const Case& c : {Case{kLinkCom, 17, "17", true}, Case{kLinkCom, 0, "1", true}, Case{kLinkUsb, 0, "1", false},
                          Case{kLinkNet, 0, "1", false}}) {
        g_nLinkType = c.link;
        g_nDeviceId = c.id;
        Open([&](CSetupDlg& d) {
            EXPECT_EQ(Control<QComboBox>(d, 2432)->currentText(), c.shown);
            EXPECT_EQ(Control<CBitButton>(d, 2167)->isEnabled(), c.enabled);
            EXPECT_EQ(Control<QComboBox>(d, 2432)->count(), 250);
        });
    }
}

class SettingsLinked : public ComPeerViewTest
{
protected:
    void SetUp() override { StartView(); }
    int Open(std::function<void(CSetupDlg&)> script) { return OpenSettings(*view, std::move(script)); }
    // Once what an apply sent has gone out: the dialog shows what the settings hold in each row's edit and
    // slider, the volume bar the current volume they hold, and the processor holds the same, channel by channel.
    void ExpectDialogSettingsAndProcessorAlike(CSetupDlg& d)
    {
        ASSERT_TRUE(Idle());
        const std::array<int, 3> bars = {view->m_nEffectVolume, view->m_nMicVolume, view->m_nMusicVolume};
        const std::array<std::size_t, 3> bytes = {kSysEffectVolumeByte, kSysMicVolumeByte, kSysMusicVolumeByte};
        const auto expectRow = [](CValueRow* row, int held) {
            EXPECT_EQ(row->Edit()->text(), QString::number(held));
            EXPECT_EQ(row->Slider()->GetPos(), held);
            EXPECT_EQ(row->Value(), held);
        };
        for (int ch = 0; ch < 3; ++ch) {
            SCOPED_TRACE(ch);
            const std::size_t at = bytes[static_cast<std::size_t>(ch)];
            expectRow(d.MaxRow(ch), g_sysSettings[at]);
            EXPECT_EQ(bars[static_cast<std::size_t>(ch)], g_sysSettings[at + 1]);
            expectRow(d.StartRow(ch), g_sysSettings[at + 2]);
            EXPECT_GE(g_sysSettings[at], g_sysSettings[at + 2]) << "a maximum below its start";
            for (std::size_t i = at; i < at + 3; ++i)
                EXPECT_EQ(core.System()[i], g_sysSettings[i]) << "system byte " << i;
        }
    }
    std::vector<BYTE> SystemItemsWritten() const
    {
        std::vector<BYTE> items;
        for (const peer::PeerFrame& f : core.Received())
            if (f.command == CMD_WRITE_ITEM && f.block == BLOCK_SYSTEM)
                items.push_back(f.item);
        return items;
    }
    // Picks an ID in the list with the keyboard and presses the device-ID button.
    static void ChangeIdTo(CSetupDlg& d, int id)
    {
        QComboBox* list = Control<QComboBox>(d, 2432);
        list->setFocus();
        const int steps = id - 1 - list->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(d.NewDeviceId(), id);
        QTest::mouseClick(Control<CBitButton>(d, 2167), Qt::LeftButton);
    }

    DialogRunnerGuard runner;
};

TEST_F(SettingsLinked, ApplySendsTheThreeVolumeItemsAndConfirms)
{
    ASSERT_TRUE(Connect());
    Open([](CSetupDlg& d) {
        Type(d.MaxRow(CSetupDlg::kEffect)->Edit(), "30", true);
        QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
    });
    // The processor speaks Chinese, and the program follows it.
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(CSetupDlg::kAppliedChinese)});
    ASSERT_TRUE(PumpUntil([&] { return SystemItemsWritten().size() == 3; }, 20000));
    EXPECT_EQ(SystemItemsWritten(), (std::vector<BYTE>{7, 8, 9}));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(core.System()[kSysEffectVolumeByte], 30);
}

// A row moved away and applied, then moved back to what it showed and applied again, in one dialog.
struct MoveBackCase
{
    const char* name;
    int channel;
    bool max; // the maximum row, else the start row
    int away;
    Path there;
    Path back;
};

// The processor's volumes, by channel (effect, microphone, music): maximum, current, start.
constexpr std::array<BYTE, 9> kProcessorVolumes = {50, 30, 30, 45, 30, 25, 47, 40, 20};
constexpr BYTE kMusicCurrent = 40;

const MoveBackCase kMoveBackCases[] = {
    {"MusicMaxTrackClickThenArrowBack", CSetupDlg::kMusic, true, 46, Path::TrackClick, Path::Arrows},
    {"MusicStartTypedBack", CSetupDlg::kMusic, false, 35, Path::Typed, Path::Typed},
    {"MicMaxDraggedBack", CSetupDlg::kMic, true, 38, Path::Drag, Path::Drag},
    {"EffectStartWheeledBack", CSetupDlg::kEffect, false, 32, Path::Wheel, Path::Wheel},
    {"MicStartSpunBack", CSetupDlg::kMic, false, 23, Path::SpinArrows, Path::SpinArrows},
    // Below the music's current volume, which the first apply lowers and moving back leaves lowered.
    {"MusicMaxPagedBelowTheCurrentAndBack", CSetupDlg::kMusic, true, 27, Path::PageKeys, Path::PageKeys},
    {"EffectMaxArrowsThenTrackClickBack", CSetupDlg::kEffect, true, 48, Path::Arrows, Path::TrackClick},
};

TEST_F(SettingsLinked, EveryApplyLeavesTheDialogTheSettingsAndTheProcessorAlikeWhenAValueMovesBack)
{
    peer::SystemValues sys = core.System();
    std::copy(kProcessorVolumes.begin(), kProcessorVolumes.end(), sys.begin() + kSysEffectVolumeByte);
    core.SetSystem(sys);
    ASSERT_TRUE(Connect());
    ASSERT_EQ(view->m_nMusicVolume, kMusicCurrent);
    Open([this](CSetupDlg& d) {
        const auto apply = [&] {
            QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
            ExpectDialogSettingsAndProcessorAlike(d);
        };
        for (const MoveBackCase& c : kMoveBackCases) {
            SCOPED_TRACE(c.name);
            CValueRow* row = c.max ? d.MaxRow(c.channel) : d.StartRow(c.channel);
            const int before = row->Value();
            MoveTo(row, c.away, c.there);
            ASSERT_EQ(row->Value(), c.away);
            ASSERT_NO_FATAL_FAILURE(apply());
            MoveTo(row, before, c.back);
            ASSERT_EQ(row->Value(), before);
            ASSERT_NO_FATAL_FAILURE(apply());
        }
        d.reject();
    });
    EXPECT_EQ(view->m_nMusicVolume, 27) << "lowered by the maximum paged below it, and left there";
}

// Text typed and not taken, then the row's own spin arrow, which stops at the end of the range: the arrow takes
// the typed value through the row's rule, and apply stores what the row then shows. Then the arrow of the other
// row of the channel: its rule holds it against what the typed row shows, and apply takes the typed text
// through its own row's rule.
struct TypedThenArrowCase
{
    const char* name;
    int channel;
    bool max; // typed into the maximum row, else the start row
    const char* typed;
    bool otherRowsArrow;
    bool up;
    std::array<int, 2> expected; // the channel's maximum and start
};

// The processor's volumes, by channel (effect, microphone, music): maximum, current, start.
constexpr std::array<BYTE, 9> kTypedProcessorVolumes = {35, 20, 8, 45, 30, 25, 40, 30, 10};

const TypedThenArrowCase kTypedThenArrowCases[] = {
    {"EffectMaxZeroThenDown", CSetupDlg::kEffect, true, "0", false, false, {8, 8}},
    {"MusicStartAboveItsMaxThenUp", CSetupDlg::kMusic, false, "50", false, true, {40, 40}},
    {"MicMaxToTheTopThenUp", CSetupDlg::kMic, true, "50", false, true, {50, 25}},
    {"MicMaxZeroThenItsStartDown", CSetupDlg::kMic, true, "0", true, false, {24, 24}},
    // A start typed above its maximum, then the maximum's own arrow: the maximum steps from what the start shows,
    // and the typed start gives way to it at apply.
    {"MusicStartAboveItsMaxThenItsMaxUp", CSetupDlg::kMusic, false, "45", true, true, {41, 41}},
    {"MicStartAboveItsMaxThenItsMaxDown", CSetupDlg::kMic, false, "30", true, false, {24, 24}},
};

TEST_F(SettingsLinked, TextTypedThenASpinArrowGoesThroughTheRulesAndApplyStoresWhatTheRowsShow)
{
    peer::SystemValues sys = core.System();
    std::copy(kTypedProcessorVolumes.begin(), kTypedProcessorVolumes.end(), sys.begin() + kSysEffectVolumeByte);
    core.SetSystem(sys);
    ASSERT_TRUE(Connect());
    Open([this](CSetupDlg& d) {
        for (const TypedThenArrowCase& c : kTypedThenArrowCases) {
            SCOPED_TRACE(c.name);
            CValueRow* row = c.max ? d.MaxRow(c.channel) : d.StartRow(c.channel);
            CValueRow* other = c.max ? d.StartRow(c.channel) : d.MaxRow(c.channel);
            Type(row->Edit(), c.typed, false);
            ClickSpin((c.otherRowsArrow ? other : row)->Spin(), c.up);
            if (!c.otherRowsArrow) {
                EXPECT_EQ(d.MaxRow(c.channel)->Slider()->GetPos(), c.expected[0]);
                EXPECT_EQ(d.StartRow(c.channel)->Slider()->GetPos(), c.expected[1]);
            }
            QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
            ASSERT_NO_FATAL_FAILURE(ExpectDialogSettingsAndProcessorAlike(d));
            const std::size_t at = kSysEffectVolumeByte + 3 * static_cast<std::size_t>(c.channel);
            EXPECT_EQ(int{core.System()[at]}, c.expected[0]);
            EXPECT_EQ(int{core.System()[at + 2]}, c.expected[1]);
        }
        d.reject();
    });
}

// Text typed into both volume rows of a channel, the first taken by moving on to the other box and the second
// still in its box when apply is pressed. The apply button takes no focus here, so nothing but apply takes the
// text: through its row's rule, held against what the other row shows, and apply stores what the rows then show.
struct TypedAtApplyCase
{
    const char* name;
    int channel;
    bool startFirst; // the start typed first, else the maximum
    const char* first;
    const char* second;
    std::array<int, 2> expected; // the channel's maximum and start
};

const TypedAtApplyCase kTypedAtApplyCases[] = {
    {"MusicStartThenItsMaxBelowIt", CSetupDlg::kMusic, true, "15", "5", {15, 15}},
    {"MicMaxThenItsStartAboveIt", CSetupDlg::kMic, false, "5", "40", {25, 25}},
};

TEST_F(SettingsLinked, ApplyTakesTextStillTypedThroughTheRuleAgainstTheOtherRow)
{
    peer::SystemValues sys = core.System();
    std::copy(kTypedProcessorVolumes.begin(), kTypedProcessorVolumes.end(), sys.begin() + kSysEffectVolumeByte);
    core.SetSystem(sys);
    ASSERT_TRUE(Connect());
    Open([this](CSetupDlg& d) {
        CBitButton* apply = Control<CBitButton>(d, 1945);
        apply->setFocusPolicy(Qt::NoFocus);
        for (const TypedAtApplyCase& c : kTypedAtApplyCases) {
            SCOPED_TRACE(c.name);
            CNumEdit* first = (c.startFirst ? d.StartRow(c.channel) : d.MaxRow(c.channel))->Edit();
            CNumEdit* second = (c.startFirst ? d.MaxRow(c.channel) : d.StartRow(c.channel))->Edit();
            Type(first, c.first, false);
            QTest::mouseClick(second, Qt::LeftButton);
            ASSERT_FALSE(first->IsTyping()) << "taken on leaving its box";
            second->selectAll();
            QTest::keyClicks(second, QString::fromLatin1(c.second));
            ASSERT_TRUE(second->IsTyping());
            QTest::mouseClick(apply, Qt::LeftButton);
            ASSERT_NO_FATAL_FAILURE(ExpectDialogSettingsAndProcessorAlike(d));
            const std::size_t at = kSysEffectVolumeByte + 3 * static_cast<std::size_t>(c.channel);
            EXPECT_EQ(int{core.System()[at]}, c.expected[0]);
            EXPECT_EQ(int{core.System()[at + 2]}, c.expected[1]);
        }
        d.reject();
    });
}

TEST_F(SettingsLinked, ALinkBoxCopiesTheOutputAndSendsItsBlock)
{
    ASSERT_TRUE(Connect());
    doc.GetData().GetOutData(4)->SetGain(130);
    Open([](CSetupDlg& d) { QTest::mouseClick(Control<QAbstractButton>(d, 2284), Qt::LeftButton); });
    EXPECT_EQ(g_eqLink[4], 4);
    EXPECT_EQ(g_eqLink[5], 4);
    EXPECT_EQ(doc.GetData().GetOutData(5)->GetGain(), 130);
    EXPECT_FALSE(view->Button(IDC_PAGE_FIRST + 9)->isEnabled()) << "the linked pair's right page button";
    ASSERT_TRUE(PumpUntil([&] { return Received(CMD_WRITE_BLOCK) == 1; }, 20000));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(core.Received().back().id, 1);
    const OutBlock right = doc.GetData().GetOutData(5)->EncodeBlock();
    EXPECT_TRUE(std::equal(right.begin(), right.end(), core.Current().begin() + OutBlockOffset(5)));

    Open([](CSetupDlg& d) {
        EXPECT_TRUE(Control<QAbstractButton>(d, 2284)->isChecked());
        QTest::mouseClick(Control<QAbstractButton>(d, 2284), Qt::LeftButton);
    });
    EXPECT_EQ(g_eqLink[4], 4);
    EXPECT_EQ(g_eqLink[5], 5);
    EXPECT_TRUE(view->Button(IDC_PAGE_FIRST + 9)->isEnabled());
}

TEST_F(SettingsLinked, TheDeviceIdChangesToSevenAndBackAndTheLinkKeepsWorking)
{
    ASSERT_TRUE(Connect());
    for (const int id : {7, 1}) {
        SCOPED_TRACE(id);
        Open([&](CSetupDlg& d) {
            ChangeIdTo(d, id);
            // The link switches when the processor took the new ID, not before.
            EXPECT_EQ(g_nDeviceId, id == 7 ? 1 : 7);
            EXPECT_TRUE(PumpUntil([&] { return g_nDeviceId == id; }, 20000));
        });
        EXPECT_EQ(core.DeviceId(), id);
        // Still answered: a program read under the new ID.
        const std::size_t reads = ProgramReads();
        view->RecallPreset(0);
        ASSERT_TRUE(PumpUntil([&] { return ProgramReads() == reads + 1 && view->m_nBusy == 0; }, 20000));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(view->m_nConnected, 1);
        EXPECT_EQ(core.Received().back().id, id);
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());
    Open([](CSetupDlg& d) { EXPECT_EQ(Control<QComboBox>(d, 2432)->currentText(), QStringLiteral("1")); });
}

TEST_F(SettingsLinked, ARefusedDeviceIdKeepsTheOldOneAndSaysSo)
{
    ASSERT_TRUE(Connect());
    // The processor refuses everything for a while: the level request ahead of the change and the change.
    Open([this](CSetupDlg& d) {
        core.Faults().refuse = -1;
        ChangeIdTo(d, 9);
    });
    ASSERT_TRUE(PumpUntil([&] { return !notifier.rec->boxes.empty(); }, 20000));
    core.Faults().refuse = 0;
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(CDeviceRequests::kIdKeptChinese)});
    EXPECT_EQ(g_nDeviceId, 1);
    EXPECT_EQ(core.DeviceId(), 1);
    const std::size_t reads = ProgramReads();
    view->RecallPreset(0);
    ASSERT_TRUE(PumpUntil([&] { return ProgramReads() == reads + 1 && view->m_nBusy == 0; }, 20000));
    EXPECT_EQ(view->m_nConnected, 1);
}

// Settings changed while the program is still being read after connecting, over TCP to the simulated
// processor on loopback at the link's real pace: the answers of the reads queued before the change keep the
// user's values, the writes carry them to the processor, and everything the user left alone is the
// processor's.
class SettingsDuringRead : public LinkedViewTest
{
protected:
    void SetUp() override
    {
        ResetSysSettings();
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[kSysLanguageByte] = 0; // English
        sys[kSysEffectVolumeByte] = 45;
        const std::array<BYTE, 3> music = {40, 30, 25}; // maximum, current, start
        std::copy(music.begin(), music.end(), sys.begin() + kSysMusicVolumeByte);
        core.SetSystem(sys);
        ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
        ShowView(kLinkNet, ConnectChoice{true, {}, 0});
        g_strNetIp = QStringLiteral("127.0.0.1");
        g_nNetPort = server.Port();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        ResetSysSettings();
    }
    bool SystemReadsAnswered() const
    {
        return std::any_of(core.Received().begin(), core.Received().end(), [](const peer::PeerFrame& f) {
            return f.command == CMD_READ_ITEM && f.block == BLOCK_SYSTEM;
        });
    }
    static std::array<BYTE, 3> Triple(const SysSettings& s, std::size_t first)
    {
        return {s[first], s[first + 1], s[first + 2]};
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
    DialogRunnerGuard runner;
};

TEST_F(SettingsDuringRead, WhatTheUserChangedStaysAndTheRestIsTheProcessors)
{
    QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    // Chinese, the music maximum, the panel lock and the noise gate, chosen before the processor was asked
    // for any of them.
    const peer::Image program = core.Current();
    BYTE gate = 0;
    OpenSettings(*view, [&gate](CSetupDlg& d) {
        QTest::mouseClick(Control<CBitButton>(d, 2166), Qt::LeftButton);
        Type(d.MaxRow(CSetupDlg::kMusic)->Edit(), "35", true);
        QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
        QTest::mouseClick(Control<QAbstractButton>(d, 1132), Qt::LeftButton);
        // A step would go from the program's own gate: the arrows wait for the processor's.
        const int shown = d.NoiseGateRow()->Value();
        ClickSpin(d.NoiseGateRow()->Spin(), true);
        EXPECT_EQ(d.NoiseGateRow()->Value(), shown);
        Type(d.NoiseGateRow()->Edit(), "-90", true);
        gate = static_cast<BYTE>(d.NoiseGateRow()->Value());
    });
    ASSERT_EQ(view->m_pAudioData->GetEffectData(0)->GetNoiseGate(), gate);
    ASSERT_NE(program[peer::kEffectOffset + 5], gate);
    ASSERT_FALSE(SystemReadsAnswered()) << "the read of the settings was still to come";
    ASSERT_EQ(g_nLanguage, 1);

    ASSERT_TRUE(PumpUntil([&] { return SystemReadsAnswered(); }, 20000));
    ASSERT_TRUE(Idle());
    // The screen.
    EXPECT_EQ(g_nLanguage, 1);
    EXPECT_EQ(view->Button(IDC_PAGE_FIRST)->CurrentBitmap(), IDB_PAGE_CN_SELECTED);
    EXPECT_EQ(view->m_nMusicVolume, 30) << "the processor's current volume, within the user's maximum";
    // The settings and the processor: the user's maximum and lock, the processor's own current and start
    // volumes and the channels the user left alone.
    const std::array<BYTE, 3> music = {35, 30, 25};
    const std::array<BYTE, 3> effect = {45, 30, 30};
    EXPECT_EQ(g_sysSettings[kSysLanguageByte], 1);
    EXPECT_EQ(core.System()[kSysLanguageByte], 1);
    EXPECT_EQ(Triple(g_sysSettings, kSysMusicVolumeByte), music);
    EXPECT_EQ(Triple(core.System(), kSysMusicVolumeByte), music);
    EXPECT_EQ(Triple(g_sysSettings, kSysEffectVolumeByte), effect);
    EXPECT_EQ(Triple(core.System(), kSysEffectVolumeByte), effect);
    EXPECT_EQ(g_sysSettings[kSysPanelLockByte], 1);
    EXPECT_EQ(core.System()[kSysPanelLockByte], 1);
    // The program: the user's noise gate beside the rest of the processor's effect.
    EXPECT_EQ(view->m_pAudioData->GetEffectData(0)->GetNoiseGate(), gate);
    peer::Image expected = program;
    expected[peer::kEffectOffset + 5] = gate;
    const auto effectBlock = [](const peer::Image& image) {
        return std::vector<BYTE>(image.begin() + peer::kEffectOffset,
                                 image.begin() + peer::kEffectOffset + peer::kEffectBlockSize);
    };
    EXPECT_EQ(effectBlock(core.Current()), effectBlock(expected));
    // The dialog opened again shows what both hold.
    OpenSettings(*view, [gate](CSetupDlg& d) {
        EXPECT_TRUE(Control<CBitButton>(d, 2166)->IsChecked()) << "Chinese";
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Value(), 35);
        EXPECT_EQ(d.StartRow(CSetupDlg::kMusic)->Value(), 25);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kEffect)->Value(), 45);
        EXPECT_EQ(d.NoiseGateRow()->Value(), gate);
        d.reject();
    });
}

// A start applied before the processor's settings came stays the user's when they come, as it does in the
// settings record: the processor's lower maximum gives way to it, in the dialog and, at the next apply, on
// the processor; the rows left alone show what came.
TEST_F(SettingsDuringRead, AStartAppliedBeforeTheSettingsCameStaysTheUsersWhenTheyCome)
{
    peer::SystemValues sys = core.System();
    const std::array<BYTE, 3> theirs = {30, 20, 10}; // music: maximum, current, start
    std::copy(theirs.begin(), theirs.end(), sys.begin() + kSysMusicVolumeByte);
    core.SetSystem(sys);
    QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    OpenSettings(*view, [this](CSetupDlg& d) {
        ASSERT_GT(d.MaxRow(CSetupDlg::kMusic)->Value(), 40) << "the program's own maximum, above the start typed";
        Type(d.StartRow(CSetupDlg::kMusic)->Edit(), "40", true);
        QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
        ASSERT_FALSE(SystemReadsAnswered()) << "applied before the settings came";
        ASSERT_TRUE(PumpUntil([&] { return !view->IsAwaiting(CAwaitedValues::Part::System); }, 20000));
        EXPECT_EQ(d.StartRow(CSetupDlg::kMusic)->Value(), 40);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Value(), 40) << "the maximum never below the start";
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Slider()->GetPos(), 40);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kEffect)->Value(), 45) << "a row left alone shows what came";
        QTest::mouseClick(Control<CBitButton>(d, 1945), Qt::LeftButton);
        d.reject();
    });
    ASSERT_TRUE(Idle());
    const std::array<BYTE, 3> music = {40, 20, 40};
    EXPECT_EQ(Triple(g_sysSettings, kSysMusicVolumeByte), music);
    EXPECT_EQ(Triple(core.System(), kSysMusicVolumeByte), music);
}

// A language chosen and chosen back before the processor told its own is the processor's, on the screen and
// on the processor: the writes of both choices, queued behind the read, carry the language it reported.
TEST_F(SettingsDuringRead, ALanguageChosenAndChosenBackIsTheProcessorsOnBothSides)
{
    peer::SystemValues sys = core.System();
    sys[kSysLanguageByte] = 1; // Chinese, where the view shows English
    core.SetSystem(sys);
    QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    OpenSettings(*view, [](CSetupDlg& d) {
        QTest::mouseClick(Control<CBitButton>(d, 2166), Qt::LeftButton);
        QTest::mouseClick(Control<CBitButton>(d, 2166), Qt::LeftButton);
    });
    ASSERT_EQ(g_nLanguage, 0);
    ASSERT_FALSE(SystemReadsAnswered()) << "both choices came before the processor's language";

    ASSERT_TRUE(PumpUntil([&] { return SystemReadsAnswered(); }, 20000));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(g_nLanguage, 1);
    EXPECT_EQ(view->Button(IDC_PAGE_FIRST)->CurrentBitmap(), IDB_PAGE_CN_SELECTED);
    EXPECT_EQ(core.System()[kSysLanguageByte], 1);
}

} // namespace
