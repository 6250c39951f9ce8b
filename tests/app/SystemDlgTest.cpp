// The preset-group dialog as the top bar and the home page open it, driven by real events: its modes, the
// row each group sits in, offline refusals, keys, and over a COM link to the simulated processor the call
// and save requests with the call confirmed once the program arrived. The home page's preset buttons go
// the same way to the processor.
#include "DialogScript.h"
#include "LinkedViewFixture.h"

#include "app/SystemDlg.h"
#include "controls/ButtonST.h"
#include "controls/FontStatic.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "pages/VeltroDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Clicks the name cell of a row, as the user picks a group.
void ClickRow(CSystemDlg& d, int row)
{
    // visualItemRect is relative to the viewport, so the click goes to the viewport at the centre
    // of column 1, the name cell.
    QTableWidget* list = d.List();
    const QRect cell = list->visualItemRect(list->item(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Finds a dialog control by its object name, "id" followed by the control's number.
QPushButton* Button(CSystemDlg& d, int id) { return d.findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); }

// The label shows "ID<group number>:" for the selected row.
QString GroupLabel(CSystemDlg& d) { return d.findChild<CFontStatic*>(QStringLiteral("id2421"))->Text(); }

class PresetGroupsOffline : public LinkedViewTest
{
protected:
    void SetUp() override { ShowView(kLinkNone, {}); }
    DialogRunnerGuard runner;
};

TEST_F(PresetGroupsOffline, TheOpenersChooseTheModeAndTheListFollowsIt)
{
    struct Case
    {
        std::function<void()> open;
        int mode;
        int rows;
        QString firstNumber;
        QString firstName;
    };
    // Call mode lists 20 groups and starts with "1", "Cinema SROOM". Save mode lists 10 and starts
    // with "11", "KTV.1".
    const Case cases[] = {
        {[&] { QTest::mouseClick(view->Button(IDC_PRESET_CALL), Qt::LeftButton); }, CSystemDlg::kCall, 20, "1",
         "Cinema SROOM"},
        {[&] { QTest::mouseClick(view->Button(IDC_PRESET_SAVE), Qt::LeftButton); }, CSystemDlg::kSave, 10, "11",
         "KTV.1"},
        // The home page's hidden SysData button opens it in call mode.
        {[&] { view->HomePage()->findChild<CButtonST*>(QStringLiteral("id2091"))->click(); }, CSystemDlg::kCall, 20,
         "1", "Cinema SROOM"},
    };
    for (const Case& c : cases) {
        int opened = 0;
        ScriptDialogs<CSystemDlg>([&](CSystemDlg& d) {
            ++opened;
            EXPECT_EQ(d.Mode(), c.mode);
            EXPECT_EQ(d.List()->rowCount(), c.rows);
            EXPECT_EQ(d.List()->item(0, 0)->text(), c.firstNumber);
            EXPECT_EQ(d.List()->item(0, 1)->text(), c.firstName);
            // Button 2166 is the call button and 2167 the save button; each is visible only in its
            // own mode.
            EXPECT_EQ(Button(d, 2166)->isVisible(), c.mode == CSystemDlg::kCall);
            EXPECT_EQ(Button(d, 2167)->isVisible(), c.mode == CSystemDlg::kSave);
            EXPECT_EQ(GroupLabel(d), QStringLiteral("ID%1:").arg(c.firstNumber));
            ClickRow(d, 2);
            EXPECT_EQ(d.SelectedRow(), 2);
            // Picking row 2 moves the label on by two: "ID3:" in call mode and "ID13:" in save
            // mode.
            EXPECT_EQ(GroupLabel(d), QStringLiteral("ID%1:").arg(c.firstNumber.toInt() + 2));
        });
        c.open();
        // Each opener must open the dialog exactly once.
        EXPECT_EQ(opened, 1);
    }
}

TEST_F(PresetGroupsOffline, OfflineCallAndSaveSayItAndStayOpenAndKeysCloseNothing)
{
    for (const int mode : {CSystemDlg::kCall, CSystemDlg::kSave}) {
        notifier.rec->boxes.clear();
        ScriptDialogs<CSystemDlg>([&](CSystemDlg& d) {
            // While offline the action is refused: the dialog stays open, and the one message box
            // is checked after the dialog returns.
            QTest::mouseClick(Button(d, mode == CSystemDlg::kCall ? 2166 : 2167), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.List()->currentRow(), 0) << "no row picked: the first is taken and shown";
            // Neither Escape nor Return on the list closes the dialog.
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return})
                QTest::keyClick(d.List(), key);
            EXPECT_TRUE(d.isVisible());
            // The group names are fixed: a double click opens no editor.
            const QRect cell = d.List()->visualItemRect(d.List()->item(1, 1));
            QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {}, cell.center());
            const QLineEdit* editor = d.List()->findChild<QLineEdit*>();
            EXPECT_TRUE(editor == nullptr || !editor->isVisible());
            EXPECT_FALSE(d.List()->item(1, 1)->flags() & Qt::ItemIsEditable);
        });
        QTest::mouseClick(view->Button(mode == CSystemDlg::kCall ? IDC_PRESET_CALL : IDC_PRESET_SAVE), Qt::LeftButton);
        EXPECT_EQ(notifier.rec->Texts(), QStringList{QStringLiteral("You didn't go online, online!")});
    }
    // Across both refused modes, no command may have been queued for the processor.
    EXPECT_EQ(view->GetCommand()->GetCount(), 0);
}

TEST(PresetGroupRows, MapToTheProcessorsGroups)
{
    // Call mode: the ten system groups 11-20 first, then the user groups 1-10; save mode: the user groups.
    const std::pair<int, int> call[] = {{0, 11}, {1, 12}, {9, 20}, {10, 1}, {13, 4}, {19, 10}};
    // In call mode, rows 0 to 9 map to groups 11 to 20 and rows 10 to 19 map to groups 1 to 10.
    // For example, row 13 gives 13 − 10 + 1 = 4.
    for (const auto& [row, group] : call)
        EXPECT_EQ(CSystemDlg::GroupOfRow(CSystemDlg::kCall, row), group) << row;
    // In save mode, row r gives group r + 1.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(CSystemDlg::GroupOfRow(CSystemDlg::kSave, row), row + 1) << row;
}

class PresetGroupsLinked : public ComPeerViewTest
{
protected:
    void SetUp() override
    {
        StartView();
        ASSERT_TRUE(Connect());
        // The confirmation texts compared below are the English ones.
        g_nLanguage = 0;
    }
    // The preset byte of the last frame of a command the processor received, -1 for none.
    int LastPreset(BYTE command) const
    {
        // Walks the received frames from the newest backwards, so the first match is the latest
        // frame of that command.
        for (auto it = core.Received().rbegin(); it != core.Received().rend(); ++it)
            if (it->command == command)
                return it->preset;
        return -1;
    }

    DialogRunnerGuard runner;
};

TEST_F(PresetGroupsLinked, ARowCallsOrSavesItsGroupAndTheCallIsConfirmedWhenTheProgramArrived)
{
    struct Case
    {
        int mode;
        int row; // -1: no row picked
        int group;
        const char* confirmation;
    };
    // Row -1 leaves the dialog on row 0, which in call mode is group 11. The call confirmations
    // number the system groups 11 to 20 as 1 to 10, so group 20 reports 10.
    const Case cases[] = {
        {CSystemDlg::kCall, -1, 11, "You readed the Sys group reported 1!"},
        {CSystemDlg::kCall, 13, 4, "You readed the User group reported 4!"},
        {CSystemDlg::kCall, 9, 20, "You readed the Sys group reported 10!"},
        {CSystemDlg::kSave, 0, 1, nullptr},
        {CSystemDlg::kSave, 9, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        notifier.rec->boxes.clear();
        const bool call = c.mode == CSystemDlg::kCall;
        const BYTE command = call ? CMD_RECALL_PRESET : CMD_SAVE_PRESET;
        // The count taken before the click lets each case wait for exactly one new frame of its
        // command.
        const std::size_t before = Received(command);
        int result = -1;
        ScriptDialogs<CSystemDlg>([&](CSystemDlg& d) {
            if (c.row >= 0)
                ClickRow(d, c.row);
            QTest::mouseClick(Button(d, call ? 2166 : 2167), Qt::LeftButton);
            result = d.result();
        });
        QTest::mouseClick(view->Button(call ? IDC_PRESET_CALL : IDC_PRESET_SAVE), Qt::LeftButton);
        EXPECT_EQ(result, QDialog::Accepted);
        // Right after the dialog closes no confirmation may be shown, because the program has not
        // yet come back.
        EXPECT_TRUE(notifier.rec->boxes.empty()) << "nothing has arrived yet";
        ASSERT_TRUE(PumpUntil([&] { return Received(command) == before + 1; }, 20000));
        EXPECT_EQ(LastPreset(command), c.group);
        if (call) {
            // Only a call brings a confirmation; a save is checked by its frame alone.
            ASSERT_TRUE(PumpUntil([&] { return !notifier.rec->boxes.empty(); }, 20000));
            EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(c.confirmation)});
        }
        ASSERT_TRUE(Idle());
    }
}

TEST_F(PresetGroupsLinked, TheHomePagesPresetButtonsReachTheProcessor)
{
    CVeltroDlg* home = view->HomePage();
    const auto click = [&](int id) {
        QAbstractButton* b = home->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    };
    // Button 2168 must send a recall of preset group 15, and the test waits until the view is no
    // longer busy.
    click(2168);
    ASSERT_TRUE(PumpUntil([&] { return Received(CMD_RECALL_PRESET) == 1 && view->m_nBusy == 0; }, 20000));
    EXPECT_EQ(LastPreset(CMD_RECALL_PRESET), 15);
    ASSERT_TRUE(Idle());

    // Button 5432 first sets effect mode 6 locally, in effect 0 and in all four of input C's
    // effect bytes, and then sends one effect-preset frame with preset 26.
    click(5432);
    EXPECT_EQ(doc.GetData().GetEffectData(0)->GetMode(), 6);
    EXPECT_EQ(doc.GetData().GetInData(kInputC)->GetEffectModeBytes(), (std::array<BYTE, 4>{6, 6, 6, 6}));
    ASSERT_TRUE(PumpUntil([&] { return Received(CMD_EFFECT_PRESET) == 1 && view->m_nBusy == 0; }, 20000));
    EXPECT_EQ(LastPreset(CMD_EFFECT_PRESET), 26);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Received(CMD_EFFECT_PRESET), 1u);

    // Linking for the tab container: output 5 becomes a copy of output 4, and the processor gets its block.
    doc.GetData().GetOutData(4)->SetDelay(61);
    ASSERT_TRUE(Idle());
    // The link entry for output 4 is set by hand before LinkOutputEQ(4, 5, 0). Afterwards output 5
    // must point to 4 and carry its delay of 61.
    g_eqLink[4] = 4;
    home->LinkOutputEQ(4, 5, 0);
    EXPECT_EQ(g_eqLink[5], 4);
    EXPECT_EQ(doc.GetData().GetOutData(5)->GetDelay(), 61);
    ASSERT_TRUE(PumpUntil([&] { return Received(CMD_WRITE_BLOCK) == 1; }, 20000));
    ASSERT_TRUE(Idle());
    const OutBlock right = doc.GetData().GetOutData(5)->EncodeBlock();
    // The processor's program at output 5's block offset must match output 5's encoded block byte
    // for byte.
    EXPECT_TRUE(std::equal(right.begin(), right.end(), core.Current().begin() + OutBlockOffset(5)));
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

} // namespace
