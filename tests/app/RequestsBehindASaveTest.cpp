// Requests the user makes while a group saved during the read after connecting keeps its place in the send
// queue: a settings write, a device-ID change, the groups' names written from a preset file and an output pair
// linked in the settings dialog. Each waits behind the save and reaches the processor after it, in the order
// asked; a settings write that waits there still takes the processor's values when they come, for what the
// user left alone. Over TCP to the simulated processor on loopback (the link's pump clock stepped by the test)
// and over COM on a pseudo-terminal; each case ends with the screen and the processor agreeing block by block
// and with the same settings.
#include "SaveStepsFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SetupDlg.h"
#include "pages/NumEdit.h"
#include "pages/ValueRow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kSaved = 3; // the user group saved into during the read

class BehindASave : public SaveStepsTest
{
protected:
    // How long the processor takes over each answer.
    void SetLate(int ms)
    {
        Peer([ms](peer::CPeerCore& p) {
            p.Faults().lateMs = ms;
            return 0;
        });
    }
    // Whether the processor was asked for system value `item` yet.
    bool Asked(int item)
    {
        const auto got = Received();
        return std::any_of(got.begin(), got.end(), [item](const peer::PeerFrame& f) {
            return f.command == CMD_READ_ITEM && f.block == BLOCK_SYSTEM && f.item == item;
        });
    }
    // Connects to the processor with settings changed by `set`, stops early in the read and saves group kSaved
    // through the preset group dialog there.
    void ConnectAndSave(void (*set)(peer::SystemValues&))
    {
        peer::SystemValues sys = System();
        set(sys);
        Peer([&sys](peer::CPeerCore& p) {
            p.SetSystem(sys);
            p.ClearReceived();
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
        // On COM the answers come at the link's own pace: late enough for what the user asks to come first.
        if (LinkRoute() == Route::Com)
            SetLate(150);
        ASSERT_TRUE(view->Link()->Gate().AwaitsRead());
        SaveGroup(kSaved);
        ASSERT_TRUE(view->GetCommand()->IsHolding()) << "the save keeps its place";
    }
    void InSettings(std::function<void(CSetupDlg&)> script)
    {
        ScriptDialogs<CSetupDlg>(std::move(script));
        QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    }
    // Where the save's own frame stands among what the processor received.
    std::optional<std::size_t> SaveFrameAt(const std::vector<peer::PeerFrame>& got) const
    {
        const auto save = std::find_if(got.begin(), got.end(), [](const peer::PeerFrame& f) {
            return f.command == CMD_SAVE_PRESET && f.preset == kSaved;
        });
        if (save == got.end())
            return std::nullopt;
        return static_cast<std::size_t>(save - got.begin());
    }
    // The screen and the processor agree, and so do the settings.
    void ExpectAgreement()
    {
        ExpectScreenIsProcessor(*view->m_pAudioData, Current());
        const peer::SystemValues theirs = System();
        EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
    }
};

QAbstractButton* Button(CSetupDlg& d, int id)
{
    auto* button = d.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

// ---- A settings write that waits behind the save takes the processor's values ------------------------------

// Writes of a system value asked before the processor told its own: what the user left alone in them (a choice
// taken back, the volumes beside the maximum applied) is the processor's once it came.
struct RefreshCase
{
    const char* name;
    int item; // the system value written (the first, of the volumes)
    void (*processor)(peer::SystemValues&);
    void (*ask)(CSetupDlg&);
    std::vector<std::pair<std::size_t, BYTE>> expected; // system bytes, on both sides
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

const RefreshCase kRefreshCases[] = {
    {"PanelLockChosenAndChosenBack",
     SYS_PANEL_LOCK,
     [](peer::SystemValues& s) { s[kSysPanelLockByte] = 2; },
     [](CSetupDlg& d) {
         QTest::mouseClick(Button(d, 1132), Qt::LeftButton); // 1 Level
         QTest::mouseClick(Button(d, 1131), Qt::LeftButton); // Unlock, as the program had it
     },
     {{kSysPanelLockByte, 2}}},
    {"LanguageChosenAndChosenBack",
     SYS_LANGUAGE,
     [](peer::SystemValues& s) { s[kSysLanguageByte] = 1; },
     [](CSetupDlg& d) {
         QTest::mouseClick(Button(d, 2166), Qt::LeftButton);
         QTest::mouseClick(Button(d, 2166), Qt::LeftButton);
     },
     {{kSysLanguageByte, 1}}},
    // The processor's music volumes are 40, 30 and 25 (maximum, current, start), the program's 50, 0 and 0.
    {"MusicMaximumApplied",
     SYS_EFFECT_VOLUME,
     [](peer::SystemValues&) {},
     [](CSetupDlg& d) {
         CNumEdit* edit = d.MaxRow(CSetupDlg::kMusic)->Edit();
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, QStringLiteral("35"));
         QTest::keyClick(edit, Qt::Key_Return);
         QTest::mouseClick(Button(d, 1945), Qt::LeftButton);
     },
     {{kSysMusicVolumeByte, 35}, {kSysMusicVolumeByte + 1, 30}, {kSysMusicVolumeByte + 2, 25}}},
};

using SettingsWrittenBehindASave = RouteAndCase<BehindASave, RefreshCase>;

TEST_P(SettingsWrittenBehindASave, CarryTheProcessorsValuesForWhatTheUserLeftAlone)
{
    const RefreshCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(ConnectAndSave(c.processor));
    InSettings([&c](CSetupDlg& d) {
        c.ask(d);
        d.reject();
    });
    ASSERT_FALSE(Asked(c.item)) << "asked before the processor was asked for its value";
    ASSERT_TRUE(view->GetCommand()->IsHolding()) << "the writes wait behind the save";
    SetLate(0);
    ASSERT_NO_FATAL_FAILURE(Settle());

    const auto got = Received();
    const auto save = SaveFrameAt(got);
    ASSERT_TRUE(save.has_value()) << "the group was saved";
    std::vector<int> early; // the system values written before the save
    for (std::size_t i = 0; i < *save; ++i)
        if (got[i].command == CMD_WRITE_ITEM && got[i].block == BLOCK_SYSTEM)
            early.push_back(got[i].item);
    EXPECT_EQ(early, std::vector<int>{}) << "written before the save";
    const peer::SystemValues theirs = System();
    for (const auto& [at, value] : c.expected) {
        EXPECT_EQ(int{g_sysSettings[at]}, value) << "system byte " << at;
        EXPECT_EQ(int{theirs[at]}, value) << "system byte " << at << " on the processor";
    }
    EXPECT_EQ(g_nLanguage, g_sysSettings[kSysLanguageByte]);
    ExpectAgreement();
}

// ---- Every kind of request waits behind the save ------------------------------------------------------------

class RequestsBehindASave;

// A kind of request asked after the save, twice where it can be (two settings, two output pairs; one device ID,
// and the names of all twenty groups), and how its frames are told from the rest: a frame's key says which of
// the requests asked it stands for.
struct WaitCase
{
    const char* name;
    void (*ask)(RequestsBehindASave&);
    bool (*is)(const peer::PeerFrame&);
    int (*key)(const peer::PeerFrame&);
    std::vector<int> asked; // the keys, in the order asked
    bool changesId = false; // the link and the processor end on RequestsBehindASave::kNewId
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RequestsBehindASave : public RouteAndCase<BehindASave, WaitCase>
{
public:
    static constexpr int kNewId = 7;

    // The device-ID list's item picked from its open list, then the device-ID button.
    void ChangeDeviceId()
    {
        InSettings([](CSetupDlg& d) {
            auto* ids = d.findChild<QComboBox*>(QStringLiteral("id2432"));
            ASSERT_NE(ids, nullptr);
            QTest::mouseClick(ids, Qt::LeftButton);
            QAbstractItemView* list = ids->view();
            ASSERT_TRUE(list->isVisible()) << "the list opened";
            const QPoint at = list->visualRect(ids->model()->index(kNewId - 1, 0)).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(d.NewDeviceId(), kNewId);
            QTest::mouseClick(Button(d, 2167), Qt::LeftButton);
            d.reject();
        });
    }
    // Every group written from a preset file through the preset group dialog, names and programs.
    void WriteAllGroups()
    {
        peer::Image written = peer::FactoryProgram(9, "Written");
        ForcePresetCrossoverFields(written);
        QByteArray table;
        for (int n = 1; n <= 20; ++n)
            table.append(reinterpret_cast<const char*>(written.data()), static_cast<qsizetype>(written.size()));
        const QString path = dir.filePath(QStringLiteral("all.diaAll"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(table), table.size());
        f.close();
        seams.dialogs->answers = {path};
        ScriptDialogs<CSystemDlg>([](CSystemDlg& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id2168")), Qt::LeftButton);
        });
        QTest::mouseClick(view->Button(IDC_PRESET_SAVE), Qt::LeftButton);
    }
    // The panel lock's "1 Level", then the language.
    void LockThenLanguage()
    {
        InSettings([](CSetupDlg& d) {
            QTest::mouseClick(Button(d, 1132), Qt::LeftButton);
            QTest::mouseClick(Button(d, 2166), Qt::LeftButton);
            d.reject();
        });
    }
    // Every frame of the case's kind reached the processor after the save's, in the order asked.
    void ExpectAfterTheSaveAsAsked(const WaitCase& c)
    {
        const auto got = Received();
        const auto save = SaveFrameAt(got);
        ASSERT_TRUE(save.has_value()) << "the group was saved";
        std::vector<int> keys;
        std::vector<int> early; // the keys of those that came before the save
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (!c.is(got[i]))
                continue;
            keys.push_back(c.key(got[i]));
            if (i < *save)
                early.push_back(keys.back());
        }
        EXPECT_EQ(early, std::vector<int>{}) << "before the save";
        EXPECT_EQ(keys, c.asked);
    }
    // "Link MAIN_LR", then "Link SURR_LR".
    void LinkTwoPairs()
    {
        InSettings([](CSetupDlg& d) {
            QTest::mouseClick(Button(d, 2414), Qt::LeftButton);
            QTest::mouseClick(Button(d, 2284), Qt::LeftButton);
            d.reject();
        });
    }
};

bool IsSystemWrite(const peer::PeerFrame& f, int item)
{
    return f.command == CMD_WRITE_ITEM && f.block == BLOCK_SYSTEM && f.item == item;
}
int FirstByte(const peer::PeerFrame& f) { return f.payload.empty() ? -1 : f.payload[0]; }

std::vector<int> AllGroups()
{
    std::vector<int> groups;
    for (int n = 1; n <= 20; ++n)
        groups.push_back(n);
    return groups;
}

const WaitCase kDeviceIdCase = {"DeviceId",
                                [](RequestsBehindASave& t) { t.ChangeDeviceId(); },
                                [](const peer::PeerFrame& f) { return IsSystemWrite(f, ITEM_DEVICE_ID); },
                                FirstByte,
                                {RequestsBehindASave::kNewId},
                                true};

const WaitCase kWaitCases[] = {
    {"Names", [](RequestsBehindASave& t) { t.WriteAllGroups(); },
     [](const peer::PeerFrame& f) { return f.command == CMD_WRITE_ITEM && f.block == BLOCK_NAME; },
     [](const peer::PeerFrame& f) { return int{f.preset}; }, AllGroups()},
    {"Settings",
     [](RequestsBehindASave& t) { t.LockThenLanguage(); },
     [](const peer::PeerFrame& f) { return IsSystemWrite(f, SYS_PANEL_LOCK) || IsSystemWrite(f, SYS_LANGUAGE); },
     [](const peer::PeerFrame& f) { return int{f.item}; },
     {SYS_PANEL_LOCK, SYS_LANGUAGE}},
    {"OutputLink",
     [](RequestsBehindASave& t) { t.LinkTwoPairs(); },
     [](const peer::PeerFrame& f) { return f.command == CMD_WRITE_BLOCK && f.block == BLOCK_OUTPUT; },
     [](const peer::PeerFrame& f) { return int{f.channel}; },
     {1, 5}},
};

TEST_P(RequestsBehindASave, ReachTheProcessorAfterTheSaveInTheOrderAsked)
{
    const WaitCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(ConnectAndSave([](peer::SystemValues&) {}));
    c.ask(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(ProgramRead()) << "asked during the read";
    SetLate(0);
    ASSERT_NO_FATAL_FAILURE(Settle());

    ASSERT_NO_FATAL_FAILURE(ExpectAfterTheSaveAsAsked(c));
    if (c.changesId) {
        EXPECT_EQ(g_nDeviceId, kNewId);
        EXPECT_EQ(Peer([](peer::CPeerCore& p) { return p.DeviceId(); }), kNewId);
    }
    ExpectAgreement();
}

// The processor refuses the read: nothing comes that would replace what was asked during it, and the save is
// released with what it was pressed with. Only where the test steps the link's clock (TCP) can it pick the
// read's reply.
using RequestsBehindASaveAndARefusedRead = RequestsBehindASave;

TEST_P(RequestsBehindASaveAndARefusedRead, ReachTheProcessorAfterTheSaveInTheOrderAsked)
{
    const WaitCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(ConnectAndSave([](peer::SystemValues&) {}));
    c.ask(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AdvanceUntil([&] {
        const CSendData* head = view->GetCommand()->GetHead();
        return head && head->IsPending() && head->GetCommand() == CMD_READ_PRESET;
    }));
    core.Faults().refuse = 1;
    ASSERT_NO_FATAL_FAILURE(Settle());

    ASSERT_NO_FATAL_FAILURE(ExpectAfterTheSaveAsAsked(c));
    const peer::SystemValues theirs = System();
    EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
}

const auto kRoutes = ::testing::Values(Route::Network, Route::Com);
INSTANTIATE_TEST_SUITE_P(Links, SettingsWrittenBehindASave,
                         ::testing::Combine(kRoutes, ::testing::ValuesIn(kRefreshCases)),
                         RouteAndCaseName<RefreshCase>);
INSTANTIATE_TEST_SUITE_P(Links, RequestsBehindASave, ::testing::Combine(kRoutes, ::testing::ValuesIn(kWaitCases)),
                         RouteAndCaseName<WaitCase>);
// A device ID is changed on COM only.
INSTANTIATE_TEST_SUITE_P(ComOnly, RequestsBehindASave,
                         ::testing::Combine(::testing::Values(Route::Com), ::testing::Values(kDeviceIdCase)),
                         RouteAndCaseName<WaitCase>);
INSTANTIATE_TEST_SUITE_P(Network, RequestsBehindASaveAndARefusedRead,
                         ::testing::Combine(::testing::Values(Route::Network), ::testing::ValuesIn(kWaitCases)),
                         RouteAndCaseName<WaitCase>);

} // namespace
