/*
 * Builds the older output-EQ dialog, with every position given in dialog units of one font so the
 * whole layout scales together. The band-row strip and the crossover block each redraw the graph
 * when a value is edited. OnRefresh takes the selection's channel, binds the strip to that
 * output's EQ and the crossover block to its two filters, and points the graph at the same output.
 * OnCurvePoint sends the graph's drag reports back to the matching band row or crossover
 * frequency. It does nothing until a refresh has found a valid output.
 */
#include "tabpages/AudioOutEQDlg.h"

#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "pages/BandRowStrip.h"
#include "pages/CFStatic.h"
#include "pages/CrossoverBlock.h"
#include "platform/CtrlId.h"
#include "platform/Fonts.h"
#include "res/resource.h"
#include "tabpages/BlockStyle.h"
#include "tabpages/TabText.h"

#include <array>

namespace {

constexpr DluFont kFont = DluFont::Other;

// Converts a rectangle in dialog units to pixels using this dialog's font, so heads, rows and the
// graph keep their relative places.
QRect Dlu(int x, int y, int w, int h) { return DluRect(x, y, w, h, kFont); }

const BandRowIds kBandIds{0,
                          IDC_OLD_BAND_FREQ,
                          IDC_OLD_BAND_FREQ_SPIN,
                          IDC_OLD_BAND_WIDTH,
                          IDC_OLD_BAND_WIDTH_SPIN,
                          IDC_OLD_BAND_GAIN,
                          IDC_OLD_BAND_GAIN_SPIN,
                          IDC_OLD_BAND_TYPE,
                          IDC_OLD_BAND_SLOPE,
                          IDC_OLD_BAND_BYPASS};

// Width is shown as Q, as on the live pages.
BandRowLayout BandLayout()
{
    // The column x positions and widths match the first four entries of kHeads: freq 22/46, Q
    // 74/40, gain 120/40, type 166/46. The 14-wide bypass box at 222 sits centred under its
    // 30-wide head at 214, because 214 + 15 = 222 + 7.
    BandRowLayout l;
    l.font = kFont;
    l.top = 36;
    l.pitch = 15;
    l.height = 12;
    l.freq = {22, 46};
    l.q = {74, 40};
    l.gain = {120, 40};
    l.type = {166, 46};
    l.bypass = {222, 14};
    l.bypassTop = 1;
    l.bypassHeight = 10;
    return l;
}

CrossoverLayout XoverLayout()
{
    // Each crossover row puts its three controls at x 262, 318 and 370, the same x as the last
    // three heads. The high-pass row sits at y 50 and the low-pass row at y 86, 14 units below
    // their titles at 36 and 72.
    const auto row = [](int freq, int freqSpin, int slope, int kind, int y) {
        return CrossoverRowSpec{
            freq, freqSpin, slope, kind, QRect(262, y, 52, 12), QRect(318, y, 48, 12), QRect(370, y, 50, 12)};
    };
    return {kFont, row(IDC_OLD_HPF_FREQ, IDC_OLD_HPF_FREQ_SPIN, IDC_OLD_HPF_SLOPE, IDC_OLD_HPF_KIND, 50),
            row(IDC_OLD_LPF_FREQ, IDC_OLD_LPF_FREQ_SPIN, IDC_OLD_LPF_SLOPE, IDC_OLD_LPF_KIND, 86)};
}

// Column heads of the band rows and the crossover rows: id (0 for none), text, place in dialog units.
struct Head
{
    int id;
    TextPair text;
    int x, y, w;
};
// The order matters: entry i styles m_heads[i]. The first five are band-row heads and the last
// three are crossover heads. Only the first four carry control ids.
constexpr std::array<Head, 8> kHeads = {{
    {2026, {"Freq(Hz)", "频率(Hz)"}, 22, 22, 46},
    {2023, {"Q", "Q"}, 74, 22, 40},
    {2025, {"Gain(dB)", "增益(dB)"}, 120, 22, 40},
    {2024, {"Type", "类型"}, 166, 22, 46},
    {0, {"Bypass", "旁路"}, 214, 22, 30},
    {0, {"Freq(Hz)", "频率(Hz)"}, 262, 22, 52},
    {0, {"Slope", "斜率"}, 318, 22, 48},
    {0, {"Kind", "类型"}, 370, 22, 50},
}};
// Index 0 is high-pass and index 1 is low-pass, matching the ids and y positions the constructor
// gives m_filterTitles.
constexpr std::array<TextPair, 2> kFilterTitles = {{{"High Pass", "高通"}, {"Low Pass", "低通"}}};

} // namespace

CAudioOutEQDlg::CAudioOutEQDlg(QWidget* parent) : CLivePage(parent)
{
    setWindowFlag(Qt::Dialog);
    setFont(UiFont(-12));
    // Fixed at 424 by 262 dialog units, so the dialog-unit layout below never has to reflow.
    setFixedSize(Dlu(0, 0, 424, 262).size());

    auto* group = new CSxGroupBox(this);
    SetCtrlId(group, IDC_OLD_XOVER_GROUP);
    // Frames the crossover area from x 256 to 422, which encloses the row controls that run from
    // 262 to 420.
    group->setGeometry(Dlu(256, 16, 166, 90));
    m_title = new CFontStatic(this);
    SetCtrlId(m_title, IDC_OLD_TITLE);
    m_title->setGeometry(Dlu(8, 4, 80, 12));
    for (std::size_t i = 0; i < kHeads.size(); ++i) {
        const Head& h = kHeads[i];
        m_heads[i] = new CFontStatic(this);
        // A head with id 0 gets no control id and is reached only through m_heads.
        if (h.id != 0)
            SetCtrlId(m_heads[i], h.id);
        m_heads[i]->setGeometry(Dlu(h.x, h.y, h.w, 11));
    }
    for (std::size_t i = 0; i < m_filterTitles.size(); ++i) {
        m_filterTitles[i] = new CFontStatic(this);
        SetCtrlId(m_filterTitles[i], i == 0 ? IDC_OLD_HPF_LABEL : IDC_OLD_LPF_LABEL);
        m_filterTitles[i]->setGeometry(Dlu(262, i == 0 ? 36 : 72, 70, 11));
    }

    // Creates kRows (six) rows, laid out by BandLayout and given kBandIds.
    m_bands = new CBandRowStrip(this, kRows, kBandIds, BandLayout());
    // The connection can be made before m_graph exists because the lambda runs only on a later
    // edit, after m_graph has been assigned. Any edit in any band redraws the curve.
    connect(m_bands, &CBandRowStrip::bandEdited, this, [this] { m_graph->Redraw(-1); });
    m_xover = new CCrossoverBlock(this, XoverLayout(), XoverRule::Clamp);
    connect(m_xover, &CCrossoverBlock::crossoverEdited, this, [this] { m_graph->Redraw(-1); });
    m_graph = new CCFStatic(this);
    SetCtrlId(m_graph, IDC_OLD_GRAPH);
    m_graph->setGeometry(Dlu(8, 134, 410, 122));
}

void CAudioOutEQDlg::OnLanguage()
{
    // Re-applies every head and filter title in the current language, using the shared blue title
    // look.
    for (std::size_t i = 0; i < kHeads.size(); ++i)
        StyleTitle(m_heads[i], TabText(kHeads[i].text));
    for (std::size_t i = 0; i < kFilterTitles.size(); ++i)
        StyleTitle(m_filterTitles[i], TabText(kFilterTitles[i]));
    // Only the title's font is styled here. Its text ("Output n") is set on each refresh.
    m_title->SetFontStyle(QStringLiteral("Arial"), 18, 0x0000FF, 1);
    m_xover->SetLanguage();
}

void CAudioOutEQDlg::OnRefresh()
{
    const int n = Channel();
    // The output is null when the channel lies outside 0 to kOutputCount - 1 or when the data has
    // no such output. In that case the page and m_nOutput keep whatever the last valid refresh
    // set.
    CAudio_OutData* out = n >= 0 && n < kOutputCount ? Data()->GetOutData(n) : nullptr;
    if (out == nullptr)
        return;
    m_nOutput = n;
    // Rows for bands 0-5; the seventh band has no row here.
    m_bands->Bind(out->GetEQ(), kRows);
    m_bands->Refresh();
    m_xover->Bind(out->GetHighPass(), out->GetLowPass());
    m_xover->Refresh();
    // The graph is reconfigured on every refresh, so switching channels retargets it without
    // rebuilding the widget.
    m_graph->SetAudioData(Data());
    m_graph->InitGraph();
    m_graph->SetMode(CCFStatic::ModeOutput);
    m_graph->SetOwner(this);
    m_graph->SetOutputChannel(n);
    // Channels count from 0 but are shown from 1, so channel 0 is titled "Output 1".
    m_title->SetText(QStringLiteral("Output %1").arg(n + 1));
}

void CAudioOutEQDlg::OnCurvePoint(int filter)
{
    // Ignores reports until a refresh has bound the controls to an output.
    if (m_nOutput < 0)
        return;
    if (filter >= 0 && filter < kRows) {
        // RowOfBand gives a negative value for a band that has no row, and that report is dropped.
        if (const int row = m_bands->RowOfBand(filter); row >= 0)
            m_bands->RefreshRow(row);
    } else if (filter == CAudio_OutData::kHighPassIndex || filter == CAudio_OutData::kLowPassIndex) {
        // Passes true for the high-pass filter and false for the low-pass filter. Any other index
        // changes nothing.
        m_xover->RefreshFreq(filter == CAudio_OutData::kHighPassIndex);
    }
}
