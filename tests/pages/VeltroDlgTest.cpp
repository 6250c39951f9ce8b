// The home page against a recording host: its block buttons open their pages, its preset buttons ask for
// group calls and effect presets only when connected, and its texts and pictures follow the language.
#include "controls/BitButton.h"
#include "controls/ButtonST.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/DataDefine.h"
#include "pages/PageHost.h"
#include "pages/VeltroDlg.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Records each host call as a string such as "page 4" or "link 4 5". ReadAllPresets and
// IsConnected both report `connected`, and SendParam records nothing.
class RecordingHost : public IPageHost
{
public:
    void SelectPage(int page) override { calls.push_back("page " + std::to_string(page)); }
    void RecallPreset(int n) override { calls.push_back("recall " + std::to_string(n)); }
    void SendCommandA4(int n) override { calls.push_back("effect " + std::to_string(n)); }
    void StorePreset(int n) override { calls.push_back("store " + std::to_string(n)); }
    bool ReadAllPresets() override { return connected; }
    void LinkOutputs(int a, int b) override { calls.push_back("link " + std::to_string(a) + " " + std::to_string(b)); }
    void SendParam(int, int, int) override {}
    bool IsConnected() const override { return connected; }

    std::vector<std::string> calls;
    bool connected = false;
};

// The order in SetUp matters. Bitmaps are installed and the language is set before Bind and
// SetLanguage, and the page is shown and exposed so that visibility and geometry checks hold.
class HomePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallBitmapSet();
        // Language 0 gives the English texts and pictures checked below. TearDown sets it back to
        // 1 so that the global does not stay at 0 for later tests.
        g_nLanguage = 0;
        page.Bind(&data, &selection, &host);
        page.SetLanguage();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override { g_nLanguage = 1; }

    // Finds a control by its object name "id<n>", for example "id4004". It returns null when no
    // child has that name or the child is not a T.
    template <class T>
    T* Control(int id) const
    {
        return page.findChild<T*>(QStringLiteral("id%1").arg(id));
    }
    // Asserts that the button exists and is visible before clicking its centre. A failed ASSERT
    // here only leaves the helper, and the test itself goes on.
    void Click(int id)
    {
        QAbstractButton* b = Control<QAbstractButton>(id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isVisible()) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }

    NotifierGuard notifier;
    CAudio_Data data;
    CPageSelection selection;
    RecordingHost host;
    CVeltroDlg page;
};

TEST_F(HomePage, EveryBlockButtonOpensItsPage)
{
    struct Case
    {
        int id;
        int page;
    };
    // Each case pairs a button id with the page it must select.
    std::vector<Case> cases = {{4004, 1}, {4003, 3}, {1945, 2}, {2335, 2}};
    // The three blocks of an output row open that output's page; the six buttons below open MAIN.L.
    for (int r = 0; r < 8; ++r)
        for (int first : {4010, 4020, 4030})
            cases.push_back({first + r, 4 + r});
    // The six buttons 5424-5429 all open page 4.
    for (int id = 5424; id <= 5429; ++id)
        cases.push_back({id, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host.calls.clear();
        Click(c.id);
        // Each click must make exactly one host call, and the static PageOfBlock must agree with
        // it.
        EXPECT_EQ(host.calls, std::vector<std::string>{"page " + std::to_string(c.page)});
        EXPECT_EQ(CVeltroDlg::PageOfBlock(c.id), c.page);
    }
    // 4040 lies past the eight output rows, so it maps to no page.
    EXPECT_EQ(CVeltroDlg::PageOfBlock(4040), -1);
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(HomePage, QuickCallsAskForTheirGroupOnlyWhenConnected)
{
    // Offline, a quick call asks the host for nothing and posts the offline message once.
    Click(2168);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QStringLiteral("You didn't go online, online!")});

    host.connected = true;
    notifier.rec->boxes.clear();
    // Buttons 2166 to 2169 recall groups 11, 13, 15 and 17, that is 11 + 2i for the i-th button.
    for (int i = 0; i < 4; ++i)
        Click(2166 + i);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"recall 11", "recall 13", "recall 15", "recall 17"}));
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(HomePage, AnEffectPresetSetsTheModeAndInputCAndAsksTheProcessorWhenConnected)
{
    struct Case
    {
        bool connected;
        int button;
        BYTE mode;
        std::vector<std::string> calls;
        int boxes;
    };
    // Offline, the mode is still set but no call is made and one box is posted. Online, each case
    // calls "effect" with 20 plus its mode, for example mode 6 gives 26, and no box is posted.
    const Case cases[] = {
        {false, 5432, 6, {}, 1},
        {true, 5432, 6, {"effect 26"}, 0},
        {true, 5430, 2, {"effect 22"}, 0},
        {true, 5433, 8, {"effect 28"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        host.connected = c.connected;
        host.calls.clear();
        notifier.rec->boxes.clear();
        // The effect mode and input C's four bytes are reset before each case, so each result
        // comes only from that case's click.
        data.GetEffectData(0)->SetMode(0);
        for (int i = 0; i < 4; ++i)
            data.GetInData(kInputC)->SetEffectModeByte(i, 0);
        Click(c.button);
        EXPECT_EQ(data.GetEffectData(0)->GetMode(), c.mode) << "kept in the program, online or not";
        EXPECT_EQ(data.GetInData(kInputC)->GetEffectModeBytes(), (std::array<BYTE, 4>{c.mode, c.mode, c.mode, c.mode}));
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(static_cast<int>(notifier.rec->boxes.size()), c.boxes);
    }
}

TEST_F(HomePage, HiddenEffectPresetsConfirmInChineseAndLeaveInputCAlone)
{
    // The six extra effect presets and button 2091 are not shown on the page.
    for (int id = 5434; id <= 5439; ++id)
        EXPECT_FALSE(Control<CButtonST>(id)->isVisible()) << id;
    EXPECT_FALSE(Control<CButtonST>(2091)->isVisible());
    // Called directly because its buttons are hidden. It sets effect mode 6 but leaves input C's
    // bytes at zero, and it calls the host even while offline.
    page.OnHiddenEffectPreset(2);
    EXPECT_EQ(data.GetEffectData(0)->GetMode(), 6);
    EXPECT_EQ(data.GetInData(kInputC)->GetEffectModeBytes(), (std::array<BYTE, 4>{}));
    EXPECT_EQ(host.calls, std::vector<std::string>{"effect 27"}) << "the host decides what an offline request does";
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8("您读取的是第七组效果数据!")});

    // click() also works on a hidden button, and 2091 only emits presetGroupsRequested.
    QSignalSpy asked(&page, &CVeltroDlg::presetGroupsRequested);
    Control<CButtonST>(2091)->click();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(HomePage, LinkOutputEqGoesThroughTheHostsLinkingAndAFlagStopsIt)
{
    // A non-zero last argument stops the link. With 0 the call goes to LinkOutputs(4, 5).
    page.LinkOutputEQ(4, 5, 1);
    EXPECT_TRUE(host.calls.empty());
    page.LinkOutputEQ(4, 5, 0);
    EXPECT_EQ(host.calls, std::vector<std::string>{"link 4 5"});
}

TEST_F(HomePage, TheLanguagePicksTheOfflineTextAndThePictures)
{
    EXPECT_EQ(page.OfflineMessage(), QStringLiteral("You didn't go online, online!"));
    // CButtonST controls show the resource after their AWAY bitmap, while CBitButton blocks show
    // their base resource.
    EXPECT_EQ(Control<CButtonST>(2167)->CurrentBitmap(), IDB_QUICK_CALL_EN_AWAY + 1);
    EXPECT_EQ(Control<CButtonST>(5431)->CurrentBitmap(), IDB_EFFECT_PRESET_EN_AWAY + 1);
    EXPECT_EQ(Control<CBitButton>(4025)->CurrentBitmap(), IDB_BLOCK_GAIN_DELAY_EN);
    g_nLanguage = 1;
    page.SetLanguage();
    EXPECT_EQ(page.OfflineMessage(), QString::fromUtf8("您没有联机,请联机!"));
    EXPECT_EQ(Control<CButtonST>(2167)->CurrentBitmap(), IDB_QUICK_CALL_CN_AWAY + 1);
    EXPECT_EQ(Control<CButtonST>(5431)->CurrentBitmap(), IDB_EFFECT_PRESET_CN_AWAY + 1);
    EXPECT_EQ(Control<CBitButton>(4025)->CurrentBitmap(), IDB_BLOCK_GAIN_DELAY_CN);
    // After the switch, the offline box also uses the Chinese text.
    Click(2166);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8("您没有联机,请联机!")});
}

TEST_F(HomePage, TheScaledTemplateKeepsEveryControlInsideThePageAndApart)
{
    const QList<QAbstractButton*> buttons = page.findChildren<QAbstractButton*>();
    // All 49 buttons are counted, hidden ones included. Only visible ones must lie inside the 978
    // x 552 page and not overlap. Each pair is checked in both orders.
    ASSERT_EQ(buttons.size(), 34 + 4 + 10 + 1);
    const QRect area(0, 0, 978, 552);
    for (const QAbstractButton* a : buttons) {
        if (!a->isVisible())
            continue;
        EXPECT_TRUE(area.contains(a->geometry())) << a->objectName().toStdString();
        for (const QAbstractButton* b : buttons) {
            if (a != b && b->isVisible()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " " << b->objectName().toStdString();
            }
        }
    }
}

} // namespace
