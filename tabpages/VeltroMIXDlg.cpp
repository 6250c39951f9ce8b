/*
 * Builds the mix page: four columns, each with a group box, a title, an on/off switch and a value
 * row of edit, spin and fader, plus six selector buttons that pick which output the page shows.
 * The constant table kColumns maps each column to its control ids and to member-function pointers
 * on CAudio_OutData, so loading, level edits and switch clicks all go through the table by column
 * index. m_nOutput is the shared state: OnRefresh sets it from Channel(), a selector click sets it
 * to 0-5, and Output() turns it into the output's data or null. Every handler returns early on
 * null, and titles and selector faces are set only by OnLanguage, not by the constructor.
 */
#include "tabpages/VeltroMIXDlg.h"

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "controls/XPButton.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "pages/ValueRow.h"
#include "platform/CtrlId.h"
#include "res/resource.h"
#include "tabpages/BlockStyle.h"
#include "tabpages/TabText.h"

namespace {

using O = CAudio_OutData;

// One source column; the on/off switches come in pairs (Mic, Music) that switch together.
struct MixColumn
{
    TextPair name;
    // Control ids of the column's edit, spin, slider, switch, group box and title, in that order,
    // as handed to SetCtrlId.
    int edit, spin, slider, onOff, group, title;
    BYTE (O::*get)() const;
    // The R columns write through the ...Both setters, so a column's setter is not always the twin
    // of its getter.
    void (O::*set)(BYTE);
    // isOn reads this column's own side, but both columns of one source share a single setOn that
    // takes one flag.
    bool (O::*isOn)() const;
    void (O::*setOn)(bool);
};

// Index k is column k; OnMixOn relies on Mic.L/Mic.R sitting at 0/1 and Music.L/Music.R at 2/3, so
// that column ^ 1 is always the partner.
constexpr std::array<MixColumn, CVeltroMIXDlg::kColumnCount> kColumns = {{
    {{"Mic.L", "左人声"},
     5398,
     5394,
     2197,
     5402,
     2193,
     2202,
     &O::GetMicLevel,
     &O::SetMicLevel,
     &O::GetMicOnL,
     &O::SetMicOn},
    {{"Mic.R", "右人声"},
     5399,
     5395,
     2198,
     5403,
     2194,
     2203,
     &O::GetMicLevelR,
     &O::SetMicLevelBoth,
     &O::GetMicOnR,
     &O::SetMicOn},
    {{"Music.L", "左音乐"},
     5400,
     5396,
     2199,
     5404,
     2195,
     2204,
     &O::GetMusicLevel,
     &O::SetMusicLevel,
     &O::GetMusicOnL,
     &O::SetMusicOn},
    {{"Music.R", "右音乐"},
     5401,
     5397,
     2200,
     5405,
     2196,
     2205,
     &O::GetMusicLevelR,
     &O::SetMusicLevelBoth,
     &O::GetMusicOnR,
     &O::SetMusicOn},
}};

// Selector j gets id kSelectorId + j, so the six selectors take 5418 to 5423.
constexpr int kSelectorId = 5418;

constexpr int kColumn = 170;
// Centres the columns in a 1010-wide page: (1010 - 4 * 170) / 2 = 165.
constexpr int kLeft = (1010 - CVeltroMIXDlg::kColumnCount * kColumn) / 2;
constexpr int kSelectorTop = 12;
constexpr int kSelectorWidth = 73;
constexpr int kColumnTop = 64;
constexpr int kSwitchWidth = 40, kSwitchHeight = 22;

} // namespace

CVeltroMIXDlg::CVeltroMIXDlg(QWidget* parent) : CBlockPage(parent)
{
    // Selector j shows output j; its x is 185 + j * 567 / 5, multiplied before the integer divide,
    // so j = 1 lands at 298 and j = 5 at 752, whose right edge of 825 sits 20 inside the last
    // column.
    for (int j = 0; j < kSelectorCount; ++j) {
        auto* selector = new CXPButton(this);
        SetCtrlId(selector, kSelectorId + j);
        // Spread over the columns with the same margin at both ends.
        selector->setGeometry(kLeft + 20 + j * (kColumnCount * kColumn - 40 - kSelectorWidth) / (kSelectorCount - 1),
                              kSelectorTop, kSelectorWidth, 36);
        // j is captured by value, so each button reports its own index.
        connect(selector, &QAbstractButton::clicked, this, [this, j] { OnSelectOutput(j); });
        m_selectors[static_cast<std::size_t>(j)] = selector;
    }
    // One vertical slider look is shared by all four faders.
    const SliderLook fader = SliderLook::Vertical();
    for (int k = 0; k < kColumnCount; ++k) {
        const MixColumn& c = kColumns[static_cast<std::size_t>(k)];
        const int x = kLeft + k * kColumn;
        auto* group = new CSxGroupBox(this);
        SetCtrlId(group, c.group);
        // The box is inset 6 on each side of the 170-wide column, so neighbouring boxes keep a 12
        // px gap.
        group->setGeometry(x + 6, kColumnTop, kColumn - 12, 330);
        auto* title = new CFontStatic(this);
        SetCtrlId(title, c.title);
        title->setGeometry(x + 20, kColumnTop + 12, kColumn - 40, 22);
        auto* onOff = new CXPButton(this);
        SetCtrlId(onOff, c.onOff);
        SetFaces(onOff, IDB_MIX_OFF, IDB_MIX_OFF_HOVER, IDB_MIX_ON, IDB_MIX_ON_HOVER);
        onOff->setGeometry(x + (kColumn - kSwitchWidth) / 2, kColumnTop + 44, kSwitchWidth, kSwitchHeight);
        connect(onOff, &QAbstractButton::clicked, this, [this, k] { OnMixOn(k); });
        // The row runs 0 to kMixLevelMax; OnLevelEdit casts its value to BYTE, so that top must
        // fit in a byte.
        auto* row = new CValueRow(this, {{NumPercent, 0, kMixLevelMax}, c.edit, c.spin, c.slider}, fader);
        // The edit and spin go 8 below the y that PlaceFader returns.
        PlaceEditSpin(*row, x, PlaceFader(*row, x, kColumnTop + 76, kColumn) + 8, kColumn);
        connect(row, &CValueRow::valueChanged, this, [this, k](int level) { OnLevelEdit(k, level); });
        // The handlers reach these controls only by column index through these arrays.
        m_rows[static_cast<std::size_t>(k)] = row;
        m_onOff[static_cast<std::size_t>(k)] = onOff;
        m_titles[static_cast<std::size_t>(k)] = title;
    }
}

void CVeltroMIXDlg::OnLanguage()
{
    // m_titles is filled in the constructor, so this must not run before it.
    for (std::size_t k = 0; k < m_titles.size(); ++k)
        StyleTitle(m_titles[k], TabText(kColumns[k].name));
    for (UINT j = 0; j < kSelectorCount; ++j) {
        CXPButton* selector = m_selectors[j];
        // Language 0 takes consecutive English ids; language 1 takes its normal faces from the
        // kMixSelectorChinese table and its shown faces from consecutive ids. Any other value
        // leaves the faces as they were. The normal face also serves as the hover face.
        if (g_nLanguage == 0) {
            const UINT normal = IDB_MIX_OUTPUT_EN + j, shown = IDB_MIX_OUTPUT_EN_SHOWN + j;
            SetFaces(selector, normal, normal, shown, shown);
        } else if (g_nLanguage == 1) {
            const UINT normal = kMixSelectorChinese[j], shown = IDB_MIX_OUTPUT_CN_SHOWN + j;
            SetFaces(selector, normal, normal, shown, shown);
        }
    }
}

CAudio_OutData* CVeltroMIXDlg::Output() const
{
    // Only a real output is shown; anything else is refused, never looked up.
    if (Data() == nullptr || m_nOutput < 0 || m_nOutput >= kOutputCount)
        return nullptr;
    // m_nOutput can reach any of kOutputCount outputs through OnRefresh, not just the six that
    // have selectors.
    return Data()->GetOutData(m_nOutput);
}

void CVeltroMIXDlg::OnRefresh()
{
    // A channel outside the output range leaves nothing shown; LoadOutput then returns early, and
    // the controls keep their last values.
    m_nOutput = Channel() >= 0 && Channel() < kOutputCount ? Channel() : -1;
    LoadOutput();
}

void CVeltroMIXDlg::OnSelectOutput(int output)
{
    // An index outside 0-5 is ignored, and m_nOutput stays unchanged.
    if (output < 0 || output >= kSelectorCount)
        return;
    m_nOutput = output;
    LoadOutput();
}

void CVeltroMIXDlg::LoadOutput()
{
    // With no output, the rows, switches and selectors are all left untouched.
    const CAudio_OutData* out = Output();
    if (out == nullptr)
        return;
    for (std::size_t k = 0; k < kColumns.size(); ++k) {
        m_rows[k]->SetValue((out->*kColumns[k].get)());
        m_onOff[k]->SetChecked((out->*kColumns[k].isOn)());
    }
    // Outputs 6 and 7 have no selector; the buttons stay as they were.
    if (m_nOutput < kSelectorCount)
        for (int j = 0; j < kSelectorCount; ++j)
            m_selectors[static_cast<std::size_t>(j)]->SetChecked(j == m_nOutput);
}

void CVeltroMIXDlg::OnLevelEdit(int column, int level)
{
    // The row's range keeps level within 0 to kMixLevelMax, so the BYTE cast does not wrap.
    if (CAudio_OutData* out = Output())
        (out->*kColumns[static_cast<std::size_t>(column)].set)(static_cast<BYTE>(level));
}

void CVeltroMIXDlg::OnMixOn(int column)
{
    CAudio_OutData* out = Output();
    if (out == nullptr)
        return;
    const MixColumn& c = kColumns[static_cast<std::size_t>(column)];
    // The new state is the model's flag inverted, not the button's own state. Both buttons of the
    // pair show it (for example, column 3 also sets column 2), and then the source's shared setter
    // writes it.
    const bool on = !(out->*c.isOn)();
    // The pair's partner is the other column of the same source.
    m_onOff[static_cast<std::size_t>(column)]->SetChecked(on);
    m_onOff[static_cast<std::size_t>(column ^ 1)]->SetChecked(on);
    (out->*c.setOn)(on);
}
