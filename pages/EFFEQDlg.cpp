/*
 * Builds the effect page and routes its edits into effect data 0. The constructor creates fourteen
 * slider rows from kParams, the band strip, the crossover block and the graph. Each slider writes
 * its byte through the table's setter. Band edits redraw their band and re-check All Bypass, and
 * crossover edits redraw the high-pass or low-pass curve. OnRefresh binds the strip and the
 * crossover block to the effect's filters and then reloads them, so it must run before they show
 * real data. Filters dragged on the graph come back through OnCurvePoint and refresh only the row
 * they belong to.
 */
#include "pages/EFFEQDlg.h"

#include "controls/BitButton.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "pages/AllBypassFaces.h"
#include "pages/CFStatic.h"
#include "pages/EditSpinPlace.h"
#include "pages/PageLabel.h"
#include "pages/ValueRow.h"
#include "platform/CtrlId.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "res/resource.h"

#include <QPainter>

#include <span>
#include <vector>

namespace {

constexpr DluFont kFont = DluFont::Other; // template font: Arial 10

// A dialog-unit rectangle in the page's font, turned into pixels; every position on this page goes
// through it.
QRect Dlu(int x, int y, int w, int h) { return DluRect(x, y, w, h, kFont); }

// One parameter row: the effect byte it edits, its setter, controls, display kind and place (column 0 reverb,
// 1 echo left, 2 echo right; row 0-4), with its label.
struct ParamSpec
{
    int byte;
    void (CAudio_EffectData::*set)(BYTE);
    int edit, spin, slider;
    int kind;
    int column, row;
    const char* english;
    const char* chinese;
};

using E = CAudio_EffectData;
// The order of the entries is the page's row order: ParamRow(i) and m_params[i] follow it, not the
// byte order. Pre-delay is byte 2 at index 1, and Time is byte 1 at index 2. kParamRows fixes the
// array's size, and paintEvent draws each entry's label from the same table.
constexpr std::array<ParamSpec, CEFFEQDlg::kParamRows> kParams = {{
    {0, &E::SetReverbDirect, IDC_EFF_REVERB_DIRECT, IDC_EFF_REVERB_DIRECT_SPIN, IDC_EFF_REVERB_DIRECT_SLIDER,
     NumPercent, 0, 0, "Direct", "直达声"},
    {2, &E::SetReverbPreDelay, IDC_EFF_REVERB_PREDELAY, IDC_EFF_REVERB_PREDELAY_SPIN, IDC_EFF_REVERB_PREDELAY_SLIDER,
     NumPercent, 0, 1, "Pre-delay", "预延时"},
    {1, &E::SetReverbTime, IDC_EFF_REVERB_TIME, IDC_EFF_REVERB_TIME_SPIN, IDC_EFF_REVERB_TIME_SLIDER, NumSeconds, 0, 2,
     "Time", "混响时间"},
    {3, &E::SetReverbHiDamp, IDC_EFF_REVERB_HIDAMP, IDC_EFF_REVERB_HIDAMP_SPIN, IDC_EFF_REVERB_HIDAMP_SLIDER, NumTenths,
     0, 3, "Hi Damp", "高频阻尼"},
    {4, &E::SetReverbVolume, IDC_EFF_REVERB_VOLUME, IDC_EFF_REVERB_VOLUME_SPIN, IDC_EFF_REVERB_VOLUME_SLIDER,
     NumPercent, 0, 4, "Volume", "混响音量"},
    {8, &E::SetEchoDelayL, IDC_EFF_ECHO_DELAY_L, IDC_EFF_ECHO_DELAY_L_SPIN, IDC_EFF_ECHO_DELAY_L_SLIDER, NumMs, 1, 0,
     "Delay L", "左延时"},
    {9, &E::SetEchoPreDelayL, IDC_EFF_ECHO_PREDELAY_L, IDC_EFF_ECHO_PREDELAY_L_SPIN, IDC_EFF_ECHO_PREDELAY_L_SLIDER,
     NumMs, 1, 1, "Pre-delay L", "左预延时"},
    {10, &E::SetEchoRepeatL, IDC_EFF_ECHO_REPEAT_L, IDC_EFF_ECHO_REPEAT_L_SPIN, IDC_EFF_ECHO_REPEAT_L_SLIDER,
     NumPercent, 1, 2, "Repeat L", "左重复"},
    {15, &E::SetEchoDirect, IDC_EFF_ECHO_DIRECT, IDC_EFF_ECHO_DIRECT_SPIN, IDC_EFF_ECHO_DIRECT_SLIDER, NumPercent, 1, 3,
     "Direct", "直达声"},
    {11, &E::SetEchoVolume, IDC_EFF_ECHO_VOLUME, IDC_EFF_ECHO_VOLUME_SPIN, IDC_EFF_ECHO_VOLUME_SLIDER, NumPercent, 1, 4,
     "Volume", "回声音量"},
    {12, &E::SetEchoDelayR, IDC_EFF_ECHO_DELAY_R, IDC_EFF_ECHO_DELAY_R_SPIN, IDC_EFF_ECHO_DELAY_R_SLIDER, NumMs, 2, 0,
     "Delay R", "右延时"},
    {13, &E::SetEchoPreDelayR, IDC_EFF_ECHO_PREDELAY_R, IDC_EFF_ECHO_PREDELAY_R_SPIN, IDC_EFF_ECHO_PREDELAY_R_SLIDER,
     NumMs, 2, 1, "Pre-delay R", "右预延时"},
    {14, &E::SetEchoRepeatR, IDC_EFF_ECHO_REPEAT_R, IDC_EFF_ECHO_REPEAT_R_SPIN, IDC_EFF_ECHO_REPEAT_R_SLIDER,
     NumPercent, 2, 2, "Repeat R", "右重复"},
    {7, &E::SetEchoHiDamp, IDC_EFF_ECHO_HIDAMP, IDC_EFF_ECHO_HIDAMP_SPIN, IDC_EFF_ECHO_HIDAMP_SLIDER, NumTenths, 2, 3,
     "Hi Damp", "高频阻尼"},
}};

// Sliders: x of each column, y of each row; the edit sits above the slider's right end, the label above
// its left end.
constexpr std::array kColumnX = {8, 142, 263};
// Indexed by ParamSpec::row (0-4); each y is the slider's top, and the edit and label sit
// kEditHeight + 1 units above it.
constexpr std::array kRowY = {33, 57, 81, 105, 130};
constexpr int kSliderWidth = 114; // the slider bitmap's 199 pixels
constexpr int kEditWidth = 38;
constexpr int kEditHeight = 12;

const BandRowIds kBandIds{IDC_EFF_BAND_BUTTON,    IDC_EFF_BAND_FREQ,   IDC_EFF_BAND_FREQ_SPIN,
                          IDC_EFF_BAND_Q,         IDC_EFF_BAND_Q_SPIN, IDC_EFF_BAND_GAIN,
                          IDC_EFF_BAND_GAIN_SPIN, IDC_EFF_BAND_TYPE,   0,
                          IDC_EFF_BAND_BYPASS};

// The band rows take the room right of the sliders. The Q box is the widest, for texts such as 72.134; the
// type box, which only shows the type, gives up a little for it.
BandRowLayout BandLayout()
{
    // These x and width pairs equal the heading rectangles in kLabels (Freq 400/34, Q 436/34, Gain
    // 472/30, Type 517/40), so each heading stays over its column.
    BandRowLayout l;
    l.font = kFont;
    l.top = 27;
    l.pitch = 13;
    l.height = 12;
    l.button = {380, 18};
    l.freq = {400, 34};
    l.q = {436, 34};
    l.gain = {472, 30};
    l.bypass = {506, 10};
    l.type = {517, 40};
    l.bypassTop = 2;
    l.bypassHeight = 8;
    // The type is shown but not editable, so the bands keep the type the effect data gives them.
    l.typeEnabled = false;
    l.typeNames = {"PEQ", "Low Shelf", "High Shelf"};
    return l;
}

CrossoverLayout XoverLayout()
{
    // Both rows show the frequency only and have no slope or kind combos. Their edits start at x
    // 400, where the 20-unit HPF and LPF labels at x 380 end.
    return {kFont, FreqOnlyRow(IDC_EFF_HPF_FREQ, IDC_EFF_HPF_FREQ_SPIN, QRect(400, 76, 52, 12)),
            FreqOnlyRow(IDC_EFF_LPF_FREQ, IDC_EFF_LPF_FREQ_SPIN, QRect(400, 92, 52, 12))};
}

// Fixed headings in dialog units. The bypass column's heading is not listed here because its text
// follows m_strBypass; paintEvent draws it.
constexpr std::array kLabels = {
    PageLabel{"Reverb", "混响", 8, 4, 114, 11, kLabelLeft},
    PageLabel{"Echo", "回声", 142, 4, 114, 11, kLabelLeft},
    PageLabel{"Band", "频段", 376, 14, 26, 11, kLabelCentre},
    PageLabel{"Freq(Hz)", "频率(Hz)", 400, 14, 34, 11, kLabelCentre},
    PageLabel{"Q", "Q", 436, 14, 34, 11, kLabelCentre},
    PageLabel{"Gain", "增益", 472, 14, 30, 11, kLabelCentre},
    PageLabel{"Type", "类型", 517, 14, 40, 11, kLabelCentre},
    PageLabel{"HPF", "高通", 380, 76, 20, 12, kLabelLeft},
    PageLabel{"LPF", "低通", 380, 92, 20, 12, kLabelLeft},
};

} // namespace

CEFFEQDlg::CEFFEQDlg(QWidget* parent) : CLivePage(parent)
{
    SetCtrlId(this, 338);
    setFont(UiFont(-12));

    m_allBypass = new CBitButton(this);
    SetCtrlId(m_allBypass, IDC_EFF_ALL_BYPASS);
    // move() sets only the position, so only the top-left of this rectangle is used.
    m_allBypass->move(Dlu(505, 127, 29, 14).topLeft());
    connect(m_allBypass, &CBitButton::clicked, this, &CEFFEQDlg::OnAllBypass);

    CreateParams();

    m_bands = new CBandRowStrip(this, CAudio_EffectData::kBandCount, kBandIds, BandLayout());
    connect(m_bands, &CBandRowStrip::bandEdited, this, &CEFFEQDlg::OnBandEdited);

    // Clamp rule: a high-pass frequency typed above the low-pass stops at the low-pass value, and
    // the low-pass stops at the high-pass value in the same way.
    m_xover = new CCrossoverBlock(this, XoverLayout(), XoverRule::Clamp);
    // The lambda takes only the first signal argument. It reads m_graph when the signal fires,
    // which is after the constructor has created the graph below.
    connect(m_xover, &CCrossoverBlock::crossoverEdited, this, [this](bool highPass) {
        m_graph->Redraw(highPass ? CAudio_EffectData::kHighPassIndex : CAudio_EffectData::kLowPassIndex);
    });

    m_graph = new CCFStatic(this);
    SetCtrlId(m_graph, IDC_EFF_GRAPH);
    m_graph->setGeometry(Dlu(0, 155, 557, 120));

    // Sets the bypass caption and the All Bypass faces before the first paint.
    OnLanguage();
}

// The whole page follows the language switch, as the other pages do, so a page is never half in one
// language and half in the other.
void CEFFEQDlg::OnLanguage()
{
    if (g_nLanguage == 0)
        SetEnglishTexts();
    else
        SetChineseTexts();
}

void CEFFEQDlg::CreateParams()
{
    const SliderLook look = SliderLook::Horizontal();
    for (std::size_t i = 0; i < kParams.size(); ++i) {
        const ParamSpec& p = kParams[i];
        // The maximum is looked up by effect byte, not by row index.
        const int max = kEffectParamMax[static_cast<std::size_t>(p.byte)];
        // Worked example for Repeat L (column 1, row 2): x = 142 and y = 81. The edit box is
        // Dlu(218, 68, 38, 12), so it ends at the slider's right end (142 + 114). Its spin takes
        // the right part of that box, and the slider sits at (142, 81).
        auto* row = new CValueRow(this, {{p.kind, 0, max, 0.0, 0.0}, p.edit, p.spin, p.slider}, look);
        const int x = kColumnX[static_cast<std::size_t>(p.column)];
        const int y = kRowY[static_cast<std::size_t>(p.row)];
        const auto [editRect, spinRect] = SplitEditAndSpin(
            Dlu(x + kSliderWidth - kEditWidth, y - kEditHeight - 1, kEditWidth, kEditHeight), row->Spin());
        row->Place(editRect, spinRect, Dlu(x, y, 0, 0).topLeft());
        connect(row, &CValueRow::valueChanged, this,
                [this, set = p.set](int v) { (Effect()->*set)(static_cast<BYTE>(v)); });
        m_params[i] = row;
    }
}

int CEFFEQDlg::ParamByte(int i) { return kParams[static_cast<std::size_t>(i)].byte; }

// The page always edits effect block 0.
CAudio_EffectData* CEFFEQDlg::Effect() const { return Data()->GetEffectData(0); }

// ---- Refresh, texts, painting --------------------------------------------------------------------------------

void CEFFEQDlg::OnRefresh()
{
    CAudio_EffectData* effect = Effect();
    UpdateAllBypassButton();
    for (std::size_t i = 0; i < kParams.size(); ++i)
        m_params[i]->SetValue(effect->GetParam(kParams[i].byte));

    // The strip and the block are re-bound on each refresh before they reload, so they read the
    // filters of the effect data present now.
    m_bands->Bind(effect->GetEQ(), CAudio_EffectData::kBandCount);
    m_bands->Refresh();
    m_xover->Bind(effect->GetHighPass(), effect->GetLowPass());
    m_xover->Refresh();

    m_graph->SetAudioData(Data());
    m_graph->InitGraph();
    m_graph->SetEffectChannel();
    m_graph->SetMode(CCFStatic::ModeEffect);
    m_graph->SetOwner(this);
}

void CEFFEQDlg::SetEnglishTexts()
{
    // paintEvent draws this caption as the bypass column's heading.
    m_strBypass = QStringLiteral("ByPass");
    SetAllBypassFaces(m_allBypass, false);
}

void CEFFEQDlg::SetChineseTexts()
{
    m_strBypass = QStringLiteral("旁路");
    SetAllBypassFaces(m_allBypass, true);
}

int CEFFEQDlg::BackgroundId() const
{
    return static_cast<int>(g_nLanguage != 0 ? IDB_EFFECT_BACKGROUND_CN : IDB_EFFECT_BACKGROUND_EN);
}

void CEFFEQDlg::paintEvent(QPaintEvent* event)
{
    // The base class paints the dialog face and the background bitmap first, so the labels land on
    // top of them.
    CLivePage::paintEvent(event);
    QPainter p(this);
    DrawPageLabels(p, kLabels, kFont);
    // Each parameter's label sits above its slider's left end. For Direct (column 0, row 0) that
    // is (8, 20, 74, 12). The width 114 - 38 - 2 stops the label 2 units before the edit, which
    // starts at x 84.
    std::vector<PageLabel> rows;
    for (const ParamSpec& r : kParams)
        rows.push_back({r.english, r.chinese, kColumnX[static_cast<std::size_t>(r.column)],
                        kRowY[static_cast<std::size_t>(r.row)] - kEditHeight - 1, kSliderWidth - kEditWidth - 2,
                        kEditHeight, kLabelLeft});
    DrawPageLabels(p, rows, kFont);
    // The bypass column's heading is the bypass label.
    const QByteArray bypass = m_strBypass.toUtf8();
    const PageLabel heading{bypass.constData(), bypass.constData(), 495, 14, 32, 11, kLabelCentre};
    DrawPageLabels(p, std::span(&heading, 1), kFont);
}

// ---- Edits ---------------------------------------------------------------------------------------------------

void CEFFEQDlg::OnBandEdited(int row, int band, BandEdit what, int)
{
    // Only gain and bypass edits can change whether every band is bypassed.
    if (what == BandEdit::Gain || what == BandEdit::Bypass)
        UpdateAllBypassButton();
    m_graph->Redraw(band);
    m_bands->SelectRow(row);
}

void CEFFEQDlg::UpdateAllBypassButton() { m_allBypass->SetChecked(Effect()->CheckAllBypassed()); }

void CEFFEQDlg::OnAllBypass()
{
    // An unbound page ignores the click.
    if (Data() == nullptr || Selection() == nullptr)
        return;
    CAudio_EffectData* effect = Effect();
    // The button toggles: it asks for the opposite of the present all-bypassed state.
    const bool requested = !effect->CheckAllBypassed();
    effect->SetAllBypass(requested);
    if (effect->CheckAllBypassed() != requested)
        return; // the bands did not follow: the page stays as it was
    // Only gains and bypass flags are reloaded, since those are all that SetAllBypass is asked to
    // change.
    m_bands->RefreshGainsAndBypass();
    UpdateAllBypassButton();
    m_graph->Redraw(-1);
}

void CEFFEQDlg::OnCurvePoint(int filter)
{
    // Band indices reload and select their row. The high-pass and low-pass indices reload only
    // that crossover frequency, and any other index is ignored.
    if (filter >= 0 && filter < CAudio_EffectData::kBandCount) {
        m_bands->RefreshRow(filter);
        m_bands->SelectRow(filter);
        UpdateAllBypassButton();
    } else if (filter == CAudio_EffectData::kHighPassIndex || filter == CAudio_EffectData::kLowPassIndex) {
        m_xover->RefreshFreq(filter == CAudio_EffectData::kHighPassIndex);
    }
}
