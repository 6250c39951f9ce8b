/*
 * Lays out fifteen effect parameters as vertical fader columns in two rows and ties each to the
 * effect channel through the accessor pointers in kParams. OnRefresh copies the channel's values
 * into the rows. A user edit arrives through valueChanged in OnParamEdit, which writes the byte
 * back to the channel Data() and Channel() select. ShowEffectMode switches between dual and single
 * echo: in single mode it hides the right echo and the left pre-delay, relabels the left echo, and
 * copies the left delay, pre-delay and repeat into the right echo's model values and rows.
 */
#include "tabpages/VeltroEffectDlg.h"

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "pages/ValueRow.h"
#include "platform/CtrlId.h"
#include "tabpages/BlockStyle.h"
#include "tabpages/TabText.h"

namespace {

// One parameter: its controls, range and display kind, label, and the effect channel's accessors.
struct EffectParam
{
    // Control ids of the edit, spin, fader and label. The range runs from 0 to max, and kind is
    // the display format handed to CValueRow.
    int edit, spin, slider, label;
    int max;
    int kind;
    TextPair text;
    BYTE (CAudio_EffectData::*get)() const;
    void (CAudio_EffectData::*set)(BYTE);
};

using E = CAudio_EffectData;

// The reverb row (0-5), then the echo row (6-14): left echo, echo levels, right echo.
constexpr std::array<EffectParam, CVeltroEffectDlg::kParamCount> kParams = {{
    {2071, 2072, 2206, 2248, 100, NumGate, {"NoiseGate", "噪声量"}, &E::GetNoiseGate, &E::SetNoiseGate},
    {2337, 2159, 2336, 6300, 99, NumPercent, {"Rev_Direct", "混响直达声"}, &E::GetReverbDirect, &E::SetReverbDirect},
    {2075, 2076, 2208, 6302, 100, NumPercent, {"Rev_PreD", "混响预延时"}, &E::GetReverbPreDelay, &E::SetReverbPreDelay},
    {2073, 2074, 2207, 6301, 60, NumSeconds, {"Rev_Time", "混响时间"}, &E::GetReverbTime, &E::SetReverbTime},
    {2077, 2078, 2209, 6303, 50, NumTenths, {"Rev_LoRatio", "混响高频比例"}, &E::GetReverbHiDamp, &E::SetReverbHiDamp},
    {2079, 2080, 2210, 6304, 99, NumPercent, {"Rev_Volume", "混响音量"}, &E::GetReverbVolume, &E::SetReverbVolume},
    {2081, 2082, 2211, 2250, 250, NumMs, {"D.Time-L", "左回声延时"}, &E::GetEchoDelayL, &E::SetEchoDelayL},
    {2083, 2084, 2212, 2251, 250, NumMs, {"Pre.D-L", "左回声预延时"}, &E::GetEchoPreDelayL, &E::SetEchoPreDelayL},
    {2085, 2086, 2213, 2252, 99, NumPercent, {"Repeat-L", "左回声重复"}, &E::GetEchoRepeatL, &E::SetEchoRepeatL},
    {2087, 2088, 2214, 2256, 99, NumPercent, {"Echo_Volume", "回声音量"}, &E::GetEchoVolume, &E::SetEchoVolume},
    {2341, 2161, 2340, 2257, 50, NumTenths, {"Echo_LoRatio", "回声高频比例"}, &E::GetEchoHiDamp, &E::SetEchoHiDamp},
    {2095, 2096, 2219, 2258, 99, NumPercent, {"Echo_Direct", "回声直达声"}, &E::GetEchoDirect, &E::SetEchoDirect},
    {2089, 2090, 2215, 2253, 250, NumMs, {"D.Time-R", "右回声延时"}, &E::GetEchoDelayR, &E::SetEchoDelayR},
    {2091, 2092, 2216, 2254, 250, NumMs, {"Pre.D-R", "右回声预延时"}, &E::GetEchoPreDelayR, &E::SetEchoPreDelayR},
    {2093, 2094, 2217, 2255, 99, NumPercent, {"Repeat-R", "右回声重复"}, &E::GetEchoRepeatR, &E::SetEchoRepeatR},
}};

// Entries 0-5 form the top row; ColumnX and RowTop split on this count.
constexpr int kReverbCount = 6;
// Parameters of the echo row by role.
constexpr int kDelayL = 6, kPreDelayL = 7, kRepeatL = 8, kDelayR = 12, kPreDelayR = 13, kRepeatR = 14;

// Titles and group boxes, each over a run of parameters.
struct Span
{
    // Id of the group box or title; first parameter index; number of parameter columns spanned.
    int id;
    int first;
    int count;
};
// Boxes over reverb 0-5, left echo 6-8 and right echo 12-14; the echo levels 9-11 get no box, only
// the fourth title in kTitleSpans.
constexpr std::array<Span, 3> kGroups = {{{2220, 0, kReverbCount}, {2221, 6, 3}, {2222, 12, 3}}};
constexpr std::array<Span, 4> kTitleSpans = {{{2223, 0, kReverbCount}, {2224, 6, 3}, {2225, 12, 3}, {2344, 9, 3}}};
constexpr std::array<TextPair, 4> kTitles = {
    {{"REVERB", "混响"}, {"ECHO.L", "左回声"}, {"ECHO.R", "右回声"}, {"ECHO", "回声"}}};
// The left echo's title and labels in the single-echo layout.
constexpr std::array<TextPair, 3> kSingleEcho = {{{"ECHO", "回声"}, {"Delay", "延时"}, {"Repeat", "重复"}}};

// Pixels, like all geometry on this page.
constexpr int kColumn = 104; // width of a fader column
constexpr int kLeft = 24;
constexpr int kRowTop[2] = {8, 276};

// Position within the row times kColumn, plus kLeft. E.g. param 3 gives 24 + 3*104 = 336, and
// param 8 gives 24 + 2*104 = 232.
int ColumnX(int param) { return kLeft + (param < kReverbCount ? param : param - kReverbCount) * kColumn; }
// 8 for the reverb row, 276 for the echo row.
int RowTop(int param) { return kRowTop[param < kReverbCount ? 0 : 1]; }

} // namespace

// Each group box starts 6 px left of its first column and is count columns plus 12 px wide, e.g.
// reverb: x 18, width 6*104 + 12 = 636. Titles are 120 px wide and centred over their span, e.g.
// reverb: 24 + (624 - 120) / 2 = 276. Each lambda captures its parameter index by value.
CVeltroEffectDlg::CVeltroEffectDlg(QWidget* parent) : CBlockPage(parent)
{
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        const Span& s = kGroups[g];
        m_groups[g] = new CSxGroupBox(this);
        SetCtrlId(m_groups[g], s.id);
        m_groups[g]->setGeometry(ColumnX(s.first) - 6, RowTop(s.first) + 10, s.count * kColumn + 12, 258);
    }
    const SliderLook fader = SliderLook::Vertical();
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const EffectParam& p = kParams[i];
        m_rows[i] = new CValueRow(this, {{p.kind, 0, p.max}, p.edit, p.spin, p.slider}, fader);
        m_labels[i] = new CFontStatic(this);
        SetCtrlId(m_labels[i], p.label);
        const int param = static_cast<int>(i);
        PlaceFaderColumn(*m_rows[i], m_labels[i], ColumnX(param) + 2, RowTop(param) + 32, kColumn - 4);
        connect(m_rows[i], &CValueRow::valueChanged, this, [this, param](int value) { OnParamEdit(param, value); });
    }
    for (std::size_t t = 0; t < kTitleSpans.size(); ++t) {
        const Span& s = kTitleSpans[t];
        m_titles[t] = new CFontStatic(this);
        SetCtrlId(m_titles[t], s.id);
        m_titles[t]->setGeometry(ColumnX(s.first) + (s.count * kColumn - 120) / 2, RowTop(s.first), 120, 22);
    }
}

CVeltroEffectDlg::~CVeltroEffectDlg() = default;

// Title t takes kTitles[t] and label i takes kParams[i].text, so both tables must stay in step
// with the arrays.
void CVeltroEffectDlg::OnLanguage()
{
    for (std::size_t t = 0; t < m_titles.size(); ++t)
        StyleTitle(m_titles[t], TabText(kTitles[t]));
    for (std::size_t i = 0; i < kParams.size(); ++i)
        StyleLabel(m_labels[i], TabText(kParams[i].text));
}

// A channel without effect data leaves every row at its previous value. Values are masked to their
// low byte.
void CVeltroEffectDlg::OnRefresh()
{
    const CAudio_EffectData* effect = Data()->GetEffectData(Channel());
    if (effect == nullptr)
        return;
    for (std::size_t i = 0; i < kParams.size(); ++i)
        m_rows[i]->SetValue((effect->*kParams[i].get)() & 0xFF);
}

// No row's range goes above 250, so the cast to BYTE keeps the value.
void CVeltroEffectDlg::OnParamEdit(int param, int value)
{
    if (Data() == nullptr)
        return;
    if (CAudio_EffectData* effect = Data()->GetEffectData(Channel()))
        (effect->*kParams[static_cast<std::size_t>(param)].set)(static_cast<BYTE>(value));
}

// Only the left echo's title, delay label and repeat label change; mode 2 gives the dual-echo
// names, any other mode the single-echo names.
void CVeltroEffectDlg::SetEchoLabels(int mode)
{
    const bool dual = mode == 2;
    StyleTitle(m_titles[1], TabText(dual ? kTitles[1] : kSingleEcho[0]));
    StyleLabel(m_labels[kDelayL], TabText(dual ? kParams[kDelayL].text : kSingleEcho[1]));
    StyleLabel(m_labels[kRepeatL], TabText(dual ? kParams[kRepeatL].text : kSingleEcho[2]));
    update();
}

// In dual mode this returns after the layout, so the right echo keeps its own values. In single
// mode each right parameter gets its left twin's model value, and its row shows that value.
void CVeltroEffectDlg::ShowEffectMode(int mode)
{
    SetEchoLabels(mode);
    const bool dual = mode == 2;
    m_groups[2]->setVisible(dual);
    m_titles[2]->setVisible(dual);
    for (int param : {kPreDelayL, kDelayR, kPreDelayR, kRepeatR}) {
        m_rows[static_cast<std::size_t>(param)]->SetVisible(dual);
        m_labels[static_cast<std::size_t>(param)]->setVisible(dual);
    }
    if (dual || Data() == nullptr)
        return;
    // A single echo: the right echo follows the left one.
    CAudio_EffectData* effect = Data()->GetEffectData(Channel());
    if (effect == nullptr)
        return;
    for (auto [from, to] :
         {std::pair{kDelayL, kDelayR}, std::pair{kPreDelayL, kPreDelayR}, std::pair{kRepeatL, kRepeatR}}) {
        const BYTE value = (effect->*kParams[static_cast<std::size_t>(from)].get)();
        (effect->*kParams[static_cast<std::size_t>(to)].set)(value);
        m_rows[static_cast<std::size_t>(to)]->SetValue(value);
    }
}
