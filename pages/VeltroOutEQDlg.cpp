/*
 * Builds the output page. There are four value rows with sliders (music and mic mix, gain, delay),
 * three limiter rows without sliders, mix on/off and delay-unit buttons, a band strip, a crossover
 * block, All Bypass and the graph. Each row's valueChanged writes straight into Output(), so
 * OnRefresh must set m_nOutput from the channel before any edit. It reloads every control silently
 * through SetValue. Band, crossover, All Bypass and graph edits are also passed to
 * ForEachLinkedOutput. EnableByMode locks the equaliser, crossovers and graph unless the system
 * mode byte is 0.
 */
#include "pages/VeltroOutEQDlg.h"

#include "controls/BitButton.h"
#include "pages/AllBypassFaces.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/SystemTables.h"
#include "pages/CFStatic.h"
#include "pages/EditSpinPlace.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/PageLabel.h"
#include "pages/ValueRow.h"
#include "platform/CtrlId.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "res/resource.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr DluFont kFont = DluFont::Other; // template font: Arial 10

QRect Dlu(int x, int y, int w, int h) { return DluRect(x, y, w, h, kFont); }

const BandRowIds kBandIds{IDC_OUT_BAND_BUTTON, IDC_OUT_BAND_FREQ,  IDC_OUT_BAND_FREQ_SPIN, IDC_OUT_BAND_Q,
                          IDC_OUT_BAND_Q_SPIN, IDC_OUT_BAND_GAIN,  IDC_OUT_BAND_GAIN_SPIN, IDC_OUT_BAND_TYPE,
                          IDC_OUT_BAND_SLOPE,  IDC_OUT_BAND_BYPASS};

BandRowLayout BandLayout()
{
    BandRowLayout l;
    l.font = kFont;
    l.top = 25;
    l.pitch = 15;
    l.height = 12;
    l.button = {281, 18};
    l.freq = {308, 42};
    l.q = {362, 37};
    l.gain = {411, 37};
    l.type = {458, 42};
    l.bypass = {516, 16};
    l.bypassTop = 0;
    l.bypassHeight = 10;
    return l;
}

CrossoverLayout XoverLayout()
{
    // Both crossover rows share their columns: frequency at x 44, slope at 106 and kind at 162,
    // all 12 high. HPF sits at y 74 and LPF at y 90.
    const auto row = [](int freq, int freqSpin, int slope, int kind, int y) {
        return CrossoverRowSpec{
            freq, freqSpin, slope, kind, QRect(44, y, 52, 12), QRect(106, y, 50, 12), QRect(162, y, 52, 12)};
    };
    return {kFont, row(IDC_OUT_HPF_FREQ, IDC_OUT_HPF_FREQ_SPIN, IDC_OUT_HPF_SLOPE, IDC_OUT_HPF_KIND, 74),
            row(IDC_OUT_LPF_FREQ, IDC_OUT_LPF_FREQ_SPIN, IDC_OUT_LPF_SLOPE, IDC_OUT_LPF_KIND, 90)};
}

// Edit and spin share the edit's template rectangle, the arrows at its right end.
void PlaceRow(CValueRow* row, const QRect& edit, const QPoint& slider = {})
{
    const auto [editRect, spinRect] = SplitEditAndSpin(edit, row->Spin());
    row->Place(editRect, spinRect, slider);
}

// Column labels line up with the controls below them. Crossovers are at 44, 106 and 162; limiter
// columns are at 44, 106 and 159 with widths 52, 50 and 59, the same as CreateLimiter's rows.
constexpr std::array kLabels = {
    // Mix, gain and delay rows, left of their sliders.
    PageLabel{"Music", "音乐", 6, 3, 46, 11, kLabelLeft},
    PageLabel{"Mic", "话筒", 6, 16, 46, 11, kLabelLeft},
    PageLabel{"Gain(dB)", "增益(dB)", 6, 29, 46, 11, kLabelLeft},
    PageLabel{"Delay", "延时", 6, 42, 46, 11, kLabelLeft},
    // Crossovers.
    PageLabel{"Freq(Hz)", "频率(Hz)", 44, 62, 52, 11, kLabelCentre},
    PageLabel{"Slope", "斜率", 106, 62, 50, 11, kLabelCentre},
    PageLabel{"Type", "类型", 162, 62, 52, 11, kLabelCentre},
    PageLabel{"HPF", "高通", 6, 74, 36, 12, kLabelLeft},
    PageLabel{"LPF", "低通", 6, 90, 36, 12, kLabelLeft},
    // Limiter.
    PageLabel{"Threshold", "门限", 44, 118, 52, 11, kLabelCentre},
    PageLabel{"Attack", "启动时间", 106, 118, 50, 11, kLabelCentre},
    PageLabel{"Release", "释放时间", 159, 118, 59, 11, kLabelCentre},
    PageLabel{"Limiter", "限幅", 6, 130, 36, 12, kLabelLeft},
    // Band rows.
    PageLabel{"Band", "频段", 276, 12, 28, 11, kLabelCentre},
    PageLabel{"Freq(Hz)", "频率(Hz)", 308, 12, 42, 11, kLabelCentre},
    PageLabel{"Q", "Q", 362, 12, 37, 11, kLabelCentre},
    PageLabel{"Gain(dB)", "增益(dB)", 411, 12, 37, 11, kLabelCentre},
    PageLabel{"Type", "类型", 458, 12, 42, 11, kLabelCentre},
    PageLabel{"Bypass", "旁路", 506, 12, 36, 11, kLabelCentre},
};

} // namespace

CVeltroOutEQDlg::CVeltroOutEQDlg(QWidget* parent) : CLivePage(parent)
{
    SetCtrlId(this, 173);
    setFont(UiFont(-12));
    CreateLevels();
    CreateLimiter();

    m_bands = new CBandRowStrip(this, kRows, kBandIds, BandLayout());
    // Only this page turns on gain capping on refresh; the input page leaves it off.
    m_bands->SetCapGainOnRefresh(true);
    connect(m_bands, &CBandRowStrip::bandEdited, this, &CVeltroOutEQDlg::OnBandEdited);

    // Clamp here, while the input page uses Refuse.
    m_xover = new CCrossoverBlock(this, XoverLayout(), XoverRule::Clamp);
    connect(m_xover, &CCrossoverBlock::crossoverEdited, this, &CVeltroOutEQDlg::OnCrossoverEdited);

    m_allBypass = new CBitButton(this);
    SetCtrlId(m_allBypass, IDC_OUT_ALL_BYPASS);
    // The faces are set now because the constructor does not call OnLanguage; OnLanguage sets them
    // again on each switch.
    SetAllBypassBitmaps();
    m_allBypass->move(Dlu(509, 127, 27, 14).topLeft());
    connect(m_allBypass, &CBitButton::clicked, this, &CVeltroOutEQDlg::OnAllBypass);

    m_graph = new CCFStatic(this);
    SetCtrlId(m_graph, IDC_OUT_GRAPH);
    m_graph->setGeometry(Dlu(0, 155, 557, 120));
}

void CVeltroOutEQDlg::CreateLevels()
{
    const SliderLook look = SliderLook::Horizontal();
    // Each entry holds where to store the row, its number format, its three control ids and its y
    // in the template.
    struct Level
    {
        CValueRow** row;
        NumFormat format;
        int edit, spin, slider, y;
    };
    const std::array levels = {
        Level{&m_music,
              {NumPercent, 0, kMixLevelMax, 0.0, 0.0},
              IDC_OUT_MUSIC,
              IDC_OUT_MUSIC_SPIN,
              IDC_OUT_MUSIC_SLIDER,
              3},
        Level{&m_mic, {NumPercent, 0, kMixLevelMax, 0.0, 0.0}, IDC_OUT_MIC, IDC_OUT_MIC_SPIN, IDC_OUT_MIC_SLIDER, 16},
        Level{&m_gain,
              {NumScaledWhole, 0, kChannelGainMax, 1.0, 40.0},
              IDC_OUT_GAIN,
              IDC_OUT_GAIN_SPIN,
              IDC_OUT_GAIN_SLIDER,
              29},
        Level{&m_delay,
              {NumDelayMs, 0, kDelayMax, 0.0, 0.0},
              IDC_OUT_DELAY,
              IDC_OUT_DELAY_SPIN,
              IDC_OUT_DELAY_SLIDER,
              42},
    };
    for (const Level& l : levels) {
        *l.row = new CValueRow(this, {l.format, l.edit, l.spin, l.slider}, look);
        // The edit is at x 170, 38 wide; the slider gets only its top-left corner at x 54 and
        // keeps its bitmap size.
        PlaceRow(*l.row, Dlu(170, l.y, 38, 12), Dlu(54, l.y, 114, 11).topLeft());
    }
    connect(m_music, &CValueRow::valueChanged, this, [this](int v) { Output()->SetMusicLevel(static_cast<BYTE>(v)); });
    connect(m_mic, &CValueRow::valueChanged, this, [this](int v) { Output()->SetMicLevel(static_cast<BYTE>(v)); });
    connect(m_gain, &CValueRow::valueChanged, this, [this](int v) { Output()->SetGain(v); });
    // Delay goes through OnDelay, which clamps values that exceed the line.
    connect(m_delay, &CValueRow::valueChanged, this, &CVeltroOutEQDlg::OnDelay);

    const auto makeButton = [this](int id, int x, int y) {
        auto* b = new CBitButton(this);
        SetCtrlId(b, id);
        // A zero-size rectangle, so only the converted position is used.
        b->move(Dlu(x, y, 0, 0).topLeft());
        return b;
    };
    m_musicOn = makeButton(IDC_OUT_MUSIC_ON, 210, 3);
    m_micOn = makeButton(IDC_OUT_MIC_ON, 210, 16);
    // Both mix buttons share the off and on faces, with hover reused as pressed.
    for (CBitButton* b : {m_musicOn, m_micOn})
        b->SetBitmaps(IDB_MIX_OFF, IDB_MIX_OFF_HOVER, IDB_MIX_OFF_HOVER, IDB_MIX_ON, IDB_MIX_ON_HOVER,
                      IDB_MIX_ON_HOVER);
    connect(m_musicOn, &CBitButton::clicked, this, [this] { OnMixOn(true); });
    connect(m_micOn, &CBitButton::clicked, this, [this] { OnMixOn(false); });

    m_delayUnitButton = makeButton(IDC_OUT_DELAY_UNIT, 210, 43);
    // The unit faces come in pairs from IDB_DELAY_UNIT: the normal face at an even offset and the
    // hover face at the next id.
    m_delayUnitButton->SetBitmaps(IDB_DELAY_UNIT, IDB_DELAY_UNIT + 1, IDB_DELAY_UNIT + 1);
    connect(m_delayUnitButton, &CBitButton::clicked, this, &CVeltroOutEQDlg::OnDelayUnit);
}

void CVeltroOutEQDlg::CreateLimiter()
{
    // No SliderLook and no slider id, so the limiter rows have no slider.
    m_threshold = new CValueRow(
        this, {{NumScaledDb, 0, kLimitThresholdMax, 0.5, 30.0}, IDC_OUT_THRESHOLD, IDC_OUT_THRESHOLD_SPIN});
    m_attack = new CValueRow(this, {{NumAttack, 0, kLimitAttackMax, 0.0, 0.0}, IDC_OUT_ATTACK, IDC_OUT_ATTACK_SPIN});
    m_release =
        new CValueRow(this, {{NumPageText, 0, kLimitReleaseMax, 0.0, 0.0}, IDC_OUT_RELEASE, IDC_OUT_RELEASE_SPIN});
    // Release shows text built by UpdateReleaseText, so typing is shut off, while the spin still
    // steps the index.
    m_release->Edit()->setReadOnly(true);
    PlaceRow(m_threshold, Dlu(44, 130, 52, 12));
    PlaceRow(m_attack, Dlu(106, 130, 50, 12));
    PlaceRow(m_release, Dlu(159, 130, 59, 12));
    connect(m_threshold, &CValueRow::valueChanged, this, [this](int v) { Output()->SetLimitThreshold(v); });
    // Attack and release both feed the release text, so a change to either rebuilds it.
    connect(m_attack, &CValueRow::valueChanged, this, [this](int v) {
        Output()->SetLimitAttack(v);
        UpdateReleaseText();
    });
    connect(m_release, &CValueRow::valueChanged, this, [this](int v) {
        Output()->SetLimitRelease(v);
        UpdateReleaseText();
    });
}

int CVeltroOutEQDlg::BackgroundId() const
{
    return static_cast<int>(g_nLanguage != 0 ? IDB_OUTPUT_BACKGROUND_CN : IDB_OUTPUT_BACKGROUND_EN);
}

CAudio_OutData* CVeltroOutEQDlg::Output() const { return Data()->GetOutData(m_nOutput); }

// ---- Refresh and language ---------------------------------------------------------------------------------

void CVeltroOutEQDlg::OnRefresh()
{
    // A channel outside 0 to kOutputCount - 1 is pinned to the nearest end.
    m_nOutput = std::clamp(Channel(), 0, kOutputCount - 1);
    // The global current output follows this page only when m_bPublishOutput is set.
    if (m_bPublishOutput)
        g_nCurOutput = m_nOutput;
    CAudio_OutData* out = Output();

    // SetValue is silent, so a refresh writes nothing back to the output.
    m_music->SetValue(out->GetMusicLevel());
    m_musicOn->SetChecked(out->GetMusicOnL());
    m_mic->SetValue(out->GetMicLevel());
    m_micOn->SetChecked(out->GetMicOnL());
    m_gain->SetValue(out->GetGain());
    m_delay->SetValue(out->GetDelay());
    m_threshold->SetValue(out->GetLimitThreshold());
    m_attack->SetValue(out->GetLimitAttack());
    m_release->SetValue(out->GetLimitRelease());
    // Runs after attack and release are loaded, because the text reads both from the output.
    UpdateReleaseText();
    UpdateAllBypassButton();

    m_bands->Bind(out->GetEQ(), CAudio_OutData::kBandCount);
    m_xover->Bind(out->GetHighPass(), out->GetLowPass());
    m_xover->Refresh();

    m_graph->SetAudioData(Data());
    m_graph->InitGraph();
    m_graph->SetMode(CCFStatic::ModeOutput);
    m_graph->SetOwner(this);
    m_graph->SetOutputChannel(m_nOutput);

    // Seven rows over seven bands: the window never scrolls here.
    m_bands->SetOffset(out->GetBandScrollPos());
    // The strip's settled offset is written back, so the output holds the offset actually shown.
    out->SetBandScrollPos(m_bands->Offset());
    // Rows from kBandCount - 2 up to the last are shown only on outputs below
    // kOutputsWithSevenRows; with seven bands and seven rows these are rows 5 and 6.
    for (int r = CAudio_OutData::kBandCount - 2; r < kRows; ++r)
        m_bands->SetRowShown(r, m_nOutput < kOutputsWithSevenRows);
}

void CVeltroOutEQDlg::OnLanguage()
{
    SetAllBypassBitmaps();
    m_xover->SetLanguage();
}

void CVeltroOutEQDlg::SetAllBypassBitmaps() { SetAllBypassFaces(m_allBypass, g_nLanguage != 0); }

void CVeltroOutEQDlg::paintEvent(QPaintEvent* event)
{
    CLivePage::paintEvent(event);
    QPainter p(this);
    // All labels are in one table and are drawn at each paint in the language of the moment.
    DrawPageLabels(p, kLabels, kFont);
}

// ---- Equaliser ---------------------------------------------------------------------------------------------

void CVeltroOutEQDlg::OnBandEdited(int row, int band, BandEdit what, int value)
{
    // The edit is applied for each output the lambda receives; an output whose GetFilter returns
    // null for the band is skipped.
    Output()->ForEachLinkedOutput([&](CAudio_OutData& o) {
        if (CFilter* f = o.GetFilter(band))
            ApplyBandEdit(*f, what, value);
    });
    if (what == BandEdit::Gain || what == BandEdit::Bypass)
        UpdateAllBypassButton();
    m_graph->Redraw(-1);
    // Type and slope edits leave the selection alone.
    if (what != BandEdit::Type && what != BandEdit::Slope)
        m_bands->SelectRow(row);
}

void CVeltroOutEQDlg::OnCrossoverEdited(bool highPass, XoverEdit what, int value)
{
    Output()->ForEachLinkedOutput([&](CAudio_OutData& o) {
        CFilter* f = highPass ? o.GetHighPass() : o.GetLowPass();
        switch (what) {
        case XoverEdit::Freq: f->SetFreq(value); break;
        case XoverEdit::Slope: f->SetSlope(value); break;
        case XoverEdit::Kind: f->SetXoverKind(value); break;
        }
    });
    m_graph->Redraw(-1);
}

void CVeltroOutEQDlg::UpdateAllBypassButton() { m_allBypass->SetChecked(Output()->CheckAllBypassed()); }

void CVeltroOutEQDlg::OnAllBypass()
{
    CAudio_OutData* out = Output();
    const bool requested = !out->CheckAllBypassed();
    out->SetAllBypass(requested);
    // The output may refuse the switch; only when it took do the rows refresh and the linked
    // outputs get the same request.
    if (out->CheckAllBypassed() == requested) {
        m_bands->RefreshGainsAndBypass();
        // Each member switches its own override; its bands keep their own gains.
        out->ForEachLinkedOutput([&](CAudio_OutData& o) { o.SetAllBypass(requested); });
        UpdateAllBypassButton();
    }
    m_graph->Redraw(-1);
}

void CVeltroOutEQDlg::OnCurvePoint(int filter)
{
    CAudio_OutData* out = Output();
    // Indices 0 to kBandCount - 1 are bands; any other index is taken as a crossover handle.
    if (filter >= 0 && filter < CAudio_OutData::kBandCount) {
        const int row = m_bands->RowOfBand(filter);
        // A band outside the strip's window has row -1, so only its data is copied.
        if (row >= 0) {
            m_bands->RefreshRow(row);
            m_bands->SelectRow(row);
            // The output remembers the selected row together with the offset it belongs to.
            out->SetSelectedRow(row);
            out->SetSelectedRowScrollPos(m_bands->Offset());
        }
        UpdateAllBypassButton();
        const CFilter* band = out->GetFilter(filter);
        // Linked outputs take the whole band settings, not just the dragged value.
        out->ForEachLinkedOutput([&](CAudio_OutData& o) { CopyBandSettings(*band, *o.GetFilter(filter)); });
        m_graph->Redraw(filter);
        return;
    }
    // Any index that is not a band and not the high-pass index is treated as the low-pass.
    const bool highPass = filter == CAudio_OutData::kHighPassIndex;
    m_xover->RefreshFreq(highPass);
    const int freq = (highPass ? out->GetHighPass() : out->GetLowPass())->GetFreq();
    // Only the frequency is copied to the linked outputs.
    out->ForEachLinkedOutput([&](CAudio_OutData& o) { (highPass ? o.GetHighPass() : o.GetLowPass())->SetFreq(freq); });
}

void CVeltroOutEQDlg::EnableByMode()
{
    // Mode byte 0 means editable; any other value locks the EQ, crossovers and graph, while the
    // level and limiter rows stay live.
    const bool editable = g_sysSettings[kSysModeByte] == 0;
    m_bands->SetEditable(editable);
    m_xover->SetEditable(editable);
    m_graph->setEnabled(editable);
}

// ---- Levels and limiter ------------------------------------------------------------------------------------

void CVeltroOutEQDlg::OnMixOn(bool music)
{
    CBitButton* button = music ? m_musicOn : m_micOn;
    // The button's state is flipped here first, then the output is told the new state.
    const bool on = !button->IsChecked();
    button->SetChecked(on);
    if (music)
        Output()->SetMusicOn(on);
    else
        Output()->SetMicOn(on);
}

void CVeltroOutEQDlg::OnDelay(int index)
{
    // A distance converts to more than the delay line holds; the line's end is as far as it goes.
    const int held = std::clamp(index, 0, kDelayMax);
    if (held != index)
        m_delay->SetValue(held);
    Output()->SetDelay(held);
}

void CVeltroOutEQDlg::OnDelayUnit()
{
    // Cycles through three units, 0, 1, 2, 0 and so on; the stored delay index does not change.
    m_delayUnit = (m_delayUnit + 1) % 3;
    m_delay->SetKind(NumDelayMs + m_delayUnit);
    // Unit u uses faces IDB_DELAY_UNIT + 2u and + 2u + 1; unit 2 gives +4 and +5.
    const UINT face = IDB_DELAY_UNIT + static_cast<UINT>(2 * m_delayUnit);
    m_delayUnitButton->SetBitmaps(face, face + 1, face + 1);
    m_delayUnitButton->RedrawWithParent();
}

QString CVeltroOutEQDlg::ReleaseText(int attackIndex, int releaseIndex)
{
    // Indexed by the release index after it is clamped to 0 to kLimitReleaseMax.
    static constexpr std::array<const char*, 6> kPrefixes = {"2X(", "4X(", "6X(", "8X(", "16X(", "32X("};
    const int release = std::clamp(releaseIndex, 0, kLimitReleaseMax);
    const int factor = LimitReleaseFactor(release);
    const int attack = std::clamp(attackIndex, 0, kLimitAttackMax);
    // Whole milliseconds from 1 ms up; tenths below.
    const QString number = attack >= 7 ? QString::number((attack - 6) * factor)
                                       : QString::asprintf("%0.1f", LimitAttackIndexToMs(attack) * factor);
    return QString::fromLatin1(kPrefixes[static_cast<std::size_t>(release)]) + number + QStringLiteral("ms)");
}

void CVeltroOutEQDlg::UpdateReleaseText()
{
    const CAudio_OutData* out = Output();
    // Writes the composed text into the read-only edit; OnRefresh calls this after loading both
    // rows so the text reflects them.
    m_release->Edit()->SetWindowText(ReleaseText(out->GetLimitAttack(), out->GetLimitRelease()));
}
