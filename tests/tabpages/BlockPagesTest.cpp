// The block pages: every row of every page, as a table, through real input on its edit, spin and fader;
// a refresh that shows the model without raising a flag; the limiter's release text; the mix page.
#include "TabPagesFixture.h"

#include "controls/XPButton.h"
#include "controls/FontStatic.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "platform/Resources.h"
#include "pages/VeltroOutEQDlg.h"
#include "tabpages/VeltroEffectDlg.h"
#include "tabpages/VeltroGainAndDelayDlg.h"
#include "tabpages/VeltroLimitDlg.h"
#include "tabpages/VeltroMIXDlg.h"

#include <functional>

namespace {

// A typed text and the index it stands for, by display kind.
struct Typed
{
    // The kind is matched against a row's NumFormat kind, and the index is the model value the
    // text should turn into.
    int kind;
    const char* text;
    int index;
};
// Each index must sit below its kind's maximum, because the spin check adds one to it. For
// example, typing "-60" in a gate row must leave index 40 in the model.
constexpr Typed kTyped[] = {
    {NumPercent, "42", 42},   {NumGate, "-60", 40},   {NumTenths, "2.5", 25},
    {NumSeconds, "2.5", 25},  {NumMs, "120", 120},    {NumScaledWhole, "-5", 35},
    {NumDelayMs, "2.1", 100}, {NumScaled, "-20", 20}, {NumAttack, "4", 10},
};

// A linear search over the table. A kind with no entry fails the test but still returns an entry,
// so the caller can carry on instead of holding no reference.
const Typed& TypedFor(int kind)
{
    for (const Typed& t : kTyped)
        if (t.kind == kind)
            return t;
    ADD_FAILURE() << "no typed text for kind " << kind;
    return kTyped[0];
}

class BlockPagesTest : public TabPagesTest
{
protected:
    // Same order as the other fixtures: channel, Bind, texts, a fixed size, show, then RefreshPage
    // so the rows read the bound model.
    template <class Page>
    void Open(Page& page, int channel = 0)
    {
        m_selection.nChannel = channel;
        page.Bind(&m_data, &m_selection, &m_host);
        page.SetLanguage();
        page.resize(1010, 550);
        ShowActive(&page);
        page.RefreshPage();
    }

    // Edit, spin and fader of one row reach the model: `read` gives the model's value, `flag` whether the
    // row's change flag is up and `clear` lowers it. A fader's top is its maximum.
    template <class Read, class Flag, class Clear>
    void ExpectRowReachesModel(CValueRow& row, Read read, Flag flag, Clear clear)
    {
        // The row's own format picks the text to type, so one helper serves every display kind.
        const NumFormat& f = row.Edit()->Format();
        const Typed& typed = TypedFor(f.kind);
        // The flag is lowered before each step, so each step must raise it by itself.
        clear();
        Type(row, QString::fromLatin1(typed.text));
        EXPECT_EQ(read(), typed.index) << "typed " << typed.text;
        EXPECT_TRUE(flag());
        if (row.Slider() != nullptr) {
            // The fader runs inverted, with position equal to maximum minus index. In the gain
            // page below, index 40 sits at position 10, so that format's maximum is 50.
            EXPECT_EQ(row.Slider()->GetPos(), f.max - typed.index) << "the fader follows the edit";
        }

        clear();
        ClickSpin(row, true);
        EXPECT_EQ(read(), typed.index + 1) << "the spin steps up";
        EXPECT_TRUE(flag());
        // Rows without a fader, such as each gain-and-delay column's delay row, end after the spin
        // check.
        if (row.Slider() == nullptr)
            return;
        EXPECT_EQ(row.Slider()->GetPos(), f.max - typed.index - 1);
        clear();
        // After Home the edit is read, and after End the spin is read, so all three controls are
        // shown to follow a fader move.
        FaderKey(row, Qt::Key_Home);
        EXPECT_EQ(read(), f.max) << "the top of the fader is the maximum";
        EXPECT_EQ(row.Edit()->Index(), f.max);
        EXPECT_TRUE(flag());
        FaderKey(row, Qt::Key_End);
        EXPECT_EQ(read(), f.min);
        EXPECT_EQ(row.Spin()->GetPos(), f.min);
    }

    CPageSelection m_selection;
};

TEST_F(BlockPagesTest, EffectPageShowsAndEditsEveryParameter)
{
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    EffectFields fields = effect->GetFields();
    // Each parameter gets its maximum times (i + 1) / 17 in integer arithmetic, so values differ
    // across parameters. For a maximum of 34, parameter 0 gets 2 and parameter 1 gets 4.
    for (std::size_t i = 0; i < fields.params.size(); ++i)
        fields.params[i] = static_cast<BYTE>(kEffectParamMax[i] * (i + 1) / 17);
    effect->LoadFields(fields);
    // Both flags are lowered after loading, so the check after Open judges only what the refresh
    // does.
    effect->SetItem19Changed(false);
    effect->SetItem20Changed(false);

    CVeltroEffectDlg page;
    Open(page);
    EXPECT_FALSE(effect->IsItem19Changed() || effect->IsItem20Changed()) << "a refresh raises no flag";

    // The page's rows in order, by the byte of the effect block each edits.
    constexpr int kByte[CVeltroEffectDlg::kParamCount] = {5, 0, 2, 1, 3, 4, 8, 9, 10, 11, 7, 15, 12, 13, 14};
    for (int p = 0; p < CVeltroEffectDlg::kParamCount; ++p) {
        SCOPED_TRACE(testing::Message() << "parameter " << p << ", byte " << kByte[p]);
        CValueRow& row = page.Row(p);
        // The shown value is read back from the model by byte, so the byte table is what this loop
        // checks, not the fill formula.
        const int shown = effect->GetParam(kByte[p]);
        EXPECT_EQ(row.Edit()->Index(), shown);
        EXPECT_EQ(row.Slider()->GetPos(), kEffectParamMax[static_cast<std::size_t>(kByte[p])] - shown);
        EXPECT_EQ(row.Edit()->Format().max, kEffectParamMax[static_cast<std::size_t>(kByte[p])]);
        ExpectRowReachesModel(
            row, [&] { return int(effect->GetParam(kByte[p])); },
            [&] { return kByte[p] < 8 ? effect->IsItem19Changed() : effect->IsItem20Changed(); },
            [&] {
                effect->SetItem19Changed(false);
                effect->SetItem20Changed(false);
            });
    }
}

TEST_F(BlockPagesTest, EffectPageLabelsAndSingleEchoLayout)
{
    CVeltroEffectDlg page;
    Open(page);
    // Labels are looked up by the object name "id" followed by their numeric id.
    const auto label = [&](int id) { return page.findChild<CFontStatic*>(QStringLiteral("id%1").arg(id))->Text(); };
    EXPECT_EQ(label(6303), "Rev_LoRatio");
    EXPECT_EQ(label(2257), "Echo_LoRatio");
    EXPECT_EQ(label(2223), "REVERB");

    // A single echo hides the second echo and copies the left echo into the right one.
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    effect->SetEchoDelayL(90);
    effect->SetEchoPreDelayL(30);
    effect->SetEchoRepeatL(44);
    // Mode 1 is the single echo: row 12 hides while row 6 stays, and the right echo takes the left
    // echo's delay, pre-delay and repeat. Mode 2 shows row 12 again under the left-echo title.
    page.ShowEffectMode(1);
    EXPECT_EQ(label(2224), "ECHO");
    EXPECT_EQ(label(2250), "Delay");
    EXPECT_FALSE(page.Row(12).Edit()->isVisible());
    EXPECT_TRUE(page.Row(6).Edit()->isVisible());
    EXPECT_EQ(effect->GetEchoDelayR(), 90);
    EXPECT_EQ(effect->GetEchoPreDelayR(), 30);
    EXPECT_EQ(effect->GetEchoRepeatR(), 44);
    EXPECT_EQ(page.Row(12).Edit()->Index(), 90);
    page.ShowEffectMode(2);
    EXPECT_EQ(label(2224), "ECHO.L");
    EXPECT_TRUE(page.Row(12).Edit()->isVisible());
}

TEST_F(BlockPagesTest, GainAndDelayPageEditsSixOutputs)
{
    // Delays of 1, 51, 101 and so on differ per output, so each column is seen to read its own
    // output.
    for (int o = 0; o < kOutputCount; ++o) {
        m_data.GetOutData(o)->SetGain(40);
        m_data.GetOutData(o)->SetDelay(o * 50 + 1);
        m_data.GetOutData(o)->SetItem1Changed(false);
    }
    CAudio_InData* mic = m_data.GetInData(2);
    InFields in = mic->GetFields();
    // The page shows input 2's auto-decay value, so it is set away from its default before Open.
    in.autoDecay = 7;
    mic->LoadFields(in);

    CVeltroGainAndDelayDlg page;
    Open(page);
    EXPECT_EQ(page.AutoDecay(), 7);
    for (int c = 0; c < CVeltroGainAndDelayDlg::kColumnCount; ++c) {
        SCOPED_TRACE(testing::Message() << "output " << c);
        CAudio_OutData* out = m_data.GetOutData(c);
        EXPECT_FALSE(out->IsItem1Changed());
        EXPECT_EQ(page.Row(c, 0).Edit()->text(), "0") << "gain index 40 is 0 dB";
        EXPECT_EQ(page.Row(c, 0).Slider()->GetPos(), 10);
        EXPECT_EQ(page.Row(c, 1).Edit()->Index(), c * 50 + 1);
        EXPECT_EQ(page.Row(c, 1).Slider(), nullptr);
        // Gain and delay both raise item 1's flag, so the two rows of a column share one flag and
        // one clear.
        const auto flag = [out] { return out->IsItem1Changed(); };
        const auto clear = [out] { out->SetItem1Changed(false); };
        ExpectRowReachesModel(
            page.Row(c, 0), [out] { return out->GetGain(); }, flag, clear);
        ExpectRowReachesModel(
            page.Row(c, 1), [out] { return out->GetDelay(); }, flag, clear);
    }
    EXPECT_EQ(page.Title(3)->Text(), "SUB");
    // Output 6 was given 6 * 50 + 1 = 301, and none of the column edits above reached it.
    EXPECT_EQ(m_data.GetOutData(6)->GetDelay(), 301) << "outputs 6 and 7 have no column";
}

TEST_F(BlockPagesTest, LimiterPageEditsSixOutputsAndShowsTheReleaseTime)
{
    for (int o = 0; o < kOutputCount; ++o) {
        CAudio_OutData* out = m_data.GetOutData(o);
        // A threshold of 80 reads at fader position 0, so 80 is the threshold's maximum. Outputs 0
        // and 1 get different attack and release values so their release texts differ.
        out->SetLimitThreshold(80);
        out->SetLimitAttack(o == 0 ? 0 : 7);
        out->SetLimitRelease(o == 0 ? 5 : 0);
    }
    CVeltroLimitDlg page;
    Open(page);
    EXPECT_EQ(page.Row(0, 0).Slider()->GetPos(), 0) << "threshold +10 dB at the top";
    EXPECT_EQ(page.Row(0, 0).Edit()->text(), "10.0");
    EXPECT_EQ(page.Row(0, 2).Edit()->text(), "32X(9.6ms)");
    EXPECT_EQ(page.Row(1, 2).Edit()->text(), "2X(2ms)");
    // The release edit is read-only, so its value moves only through its spin.
    EXPECT_TRUE(page.Row(0, 2).Edit()->isReadOnly());

    for (int c = 0; c < CVeltroLimitDlg::kColumnCount; ++c) {
        SCOPED_TRACE(testing::Message() << "output " << c);
        CAudio_OutData* out = m_data.GetOutData(c);
        const auto flag = [out] { return out->IsItem1Changed(); };
        const auto clear = [out] { out->SetItem1Changed(false); };
        ExpectRowReachesModel(
            page.Row(c, 0), [out] { return out->GetLimitThreshold(); }, flag, clear);
        ExpectRowReachesModel(
            page.Row(c, 1), [out] { return out->GetLimitAttack(); }, flag, clear);
    }

    // The release follows its spin; the text follows both the release and a changed attack.
    CAudio_OutData* out = m_data.GetOutData(2);
    // The release is reset to 0 and refreshed, so the spin steps from a known value to 1.
    out->SetLimitRelease(0);
    page.RefreshPage();
    ClickSpin(page.Row(2, 2), true);
    EXPECT_EQ(out->GetLimitRelease(), 1);
    // The expected text comes from CVeltroOutEQDlg::ReleaseText for the current attack and a
    // release of 1.
    EXPECT_EQ(page.Row(2, 2).Edit()->text(), CVeltroOutEQDlg::ReleaseText(out->GetLimitAttack(), 1));
    // Typing "4" in the attack row gives index 10, as the NumAttack entry of the typed table says.
    // The release text must change while the release itself stays 1.
    Type(page.Row(2, 1), QStringLiteral("4"));
    EXPECT_EQ(out->GetLimitAttack(), 10);
    EXPECT_EQ(page.Row(2, 2).Edit()->text(), "4X(16ms)");
    EXPECT_EQ(out->GetLimitRelease(), 1);
}

TEST_F(BlockPagesTest, MixPageOnARightOutputReadsAndWritesItsOwnSide)
{
    CAudio_OutData* out = m_data.GetOutData(1); // M.R
    OutFields f = out->GetFields();
    // Levels are ordered Mic left, Mic right, Music left, Music right, as the next test's reads of
    // MixMicR (22) and MixMusicR (44) show.
    f.mixLevels = {10, 20, 30, 40};
    f.mixOn = {true, true, false, false};
    out->LoadFields(f);
    // Lowered after loading, so the check after Open judges only the refresh.
    out->SetItem3Changed(false);

    CVeltroMIXDlg page;
    Open(page, 1);
    EXPECT_FALSE(out->IsItem3Changed());
    EXPECT_EQ(page.ShownOutput(), 1);
    EXPECT_TRUE(page.Selector(1)->IsChecked());
    EXPECT_FALSE(page.Selector(0)->IsChecked());
    // Mic.L and Music.L read the output's own side, the right one.
    constexpr int kShown[] = {20, 20, 40, 40};
    // On a right output every column reads the right levels: 20 for both Mic columns and 40 for
    // both Music columns.
    for (int k = 0; k < CVeltroMIXDlg::kColumnCount; ++k) {
        EXPECT_EQ(page.Row(k).Edit()->Index(), kShown[k]) << k;
        EXPECT_EQ(page.Row(k).Slider()->GetPos(), kMixLevelMax - kShown[k]) << k;
    }
    EXPECT_TRUE(page.OnOffButton(0)->IsChecked());
    EXPECT_FALSE(page.OnOffButton(3)->IsChecked());

    // Column 0 on this output changes only the right Mic level, so the left one keeps its 10.
    Type(page.Row(0), QStringLiteral("55"));
    EXPECT_EQ(out->GetMixLevel(MixMicR), 55) << "Mic.L writes the own side only";
    EXPECT_EQ(out->GetMixLevel(MixMicL), 10);
    EXPECT_TRUE(out->IsItem3Changed());
    Type(page.Row(1), QStringLiteral("66"));
    EXPECT_EQ(out->GetMixLevel(MixMicL), 66) << "Mic.R writes both Mic levels";
    EXPECT_EQ(out->GetMixLevel(MixMicR), 66);
    // Home puts the Music.R fader at its top, which writes the maximum to both Music levels.
    FaderKey(page.Row(3), Qt::Key_Home);
    EXPECT_EQ(out->GetMixLevel(MixMusicL), kMixLevelMax);
    EXPECT_EQ(out->GetMixLevel(MixMusicR), kMixLevelMax);

    // The Mic pair switches together, whatever the other flag was.
    QTest::mouseClick(page.OnOffButton(1), Qt::LeftButton);
    // Both Mic flags started on, so one click turns both off. Both Music flags started off, so the
    // later click turns both on.
    EXPECT_FALSE(out->GetMicOnL());
    EXPECT_FALSE(out->GetMicOnR());
    EXPECT_FALSE(page.OnOffButton(0)->IsChecked());
    EXPECT_FALSE(page.OnOffButton(1)->IsChecked());
    QTest::mouseClick(page.OnOffButton(2), Qt::LeftButton);
    EXPECT_TRUE(out->GetMusicOnL());
    EXPECT_TRUE(out->GetMusicOnR());
    EXPECT_TRUE(page.OnOffButton(3)->IsChecked());
    EXPECT_FALSE(Bitmap(page.OnOffButton(3)->CurrentBitmap()).isNull()) << "the switches have faces";
}

TEST_F(BlockPagesTest, MixPageRowsReachTheirSidesAndTheMixFlag)
{
    CAudio_OutData* out = m_data.GetOutData(0); // M.L: its own side is the left one
    OutFields f = out->GetFields();
    f.mixLevels = {11, 22, 33, 44};
    out->LoadFields(f);
    out->SetItem3Changed(false);
    CVeltroMIXDlg page;
    Open(page, 0);
    // By column: what the model holds for it after an edit.
    const std::array<std::function<int()>, CVeltroMIXDlg::kColumnCount> read = {
        [out] { return int(out->GetMicLevel()); }, [out] { return int(out->GetMicLevelR()); },
        [out] { return int(out->GetMusicLevel()); }, [out] { return int(out->GetMusicLevelR()); }};
    for (int k = 0; k < CVeltroMIXDlg::kColumnCount; ++k) {
        SCOPED_TRACE(testing::Message() << "column " << k);
        EXPECT_EQ(page.Row(k).Slider()->GetPos(), kMixLevelMax - read[static_cast<std::size_t>(k)]());
        ExpectRowReachesModel(
            page.Row(k), read[static_cast<std::size_t>(k)], [out] { return out->IsItem3Changed(); },
            [out] { out->SetItem3Changed(false); });
        // A left column writes the output's own side only; its right partner still holds its value.
        if (k == 0) {
            EXPECT_EQ(out->GetMixLevel(MixMicR), 22);
        }
        if (k == 2) {
            EXPECT_EQ(out->GetMixLevel(MixMusicR), 44);
        }
    }
}

TEST_F(BlockPagesTest, MixPageSelectorsAndOutputsWithoutOne)
{
    // Outputs 3 and 6 get distinct Mic levels, so the first row shows which output is being read.
    m_data.GetOutData(3)->SetMicLevel(33);
    m_data.GetOutData(6)->SetMicLevel(66);
    CVeltroMIXDlg page;
    Open(page, 0);
    // A selector click changes the shown output directly, without going through the selection's
    // channel.
    QTest::mouseClick(page.Selector(3), Qt::LeftButton);
    EXPECT_EQ(page.ShownOutput(), 3);
    EXPECT_EQ(page.Row(0).Edit()->Index(), 33);
    EXPECT_TRUE(page.Selector(3)->IsChecked());
    EXPECT_FALSE(page.Selector(0)->IsChecked());

    // Output 6 is shown, but no selector changes; an index beyond the outputs is refused.
    m_selection.nChannel = 6;
    // Output 6 has no selector, so selector 3 stays checked while the rows show output 6.
    page.RefreshPage();
    EXPECT_EQ(page.Row(0).Edit()->Index(), 66);
    EXPECT_TRUE(page.Selector(3)->IsChecked());
    m_selection.nChannel = 9;
    page.RefreshPage();
    // With no output shown, a typed value must land nowhere, which the loop checks over every
    // output.
    EXPECT_EQ(page.ShownOutput(), -1);
    Type(page.Row(0), QStringLiteral("12"));
    for (int o = 0; o < kOutputCount; ++o)
        EXPECT_NE(m_data.GetOutData(o)->GetMicLevel(), 12) << o;
}

TEST_F(BlockPagesTest, TextsFollowTheLanguageAndAnOtherValueLeavesThemEmpty)
{
    struct Case
    {
        int language;
        const char* title;
        bool selectorFaces;
    };
    // Languages 0 and 1 give texts and selector bitmaps; any other value leaves the label empty
    // and the selectors without a bitmap.
    for (const Case& c : {Case{0, "Mic.L", true}, Case{1, "左人声", true}, Case{2, "", false}}) {
        g_nLanguage = c.language;
        CVeltroMIXDlg page;
        page.SetLanguage();
        EXPECT_EQ(page.findChild<CFontStatic*>(QStringLiteral("id2202"))->Text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page.Selector(0)->CurrentBitmap() != 0, c.selectorFaces) << c.language;
    }
}

} // namespace
