/*
 * Builds the input EQ page from shared parts: a strip of band rows, a crossover block, a scroll
 * bar that moves the strip's window of bands, an All Bypass button and the response graph.
 * OnRefresh binds them all to input A or input C by channel. It must run before any edit, because
 * the handlers read the equaliser it binds; OnScroll and OnCurvePoint check for that binding. Band
 * edits, All Bypass clicks and graph drags on input A are copied to input B through Mirror, which
 * returns nullptr on MIC. RefreshRows stores the scroll offset in the input, so each input reopens
 * at its own offset.
 */
#include "pages/VeltroInEQDlg.h"

#include "controls/BitButton.h"
#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "pages/AllBypassFaces.h"
#include "pages/CFStatic.h"
#include "pages/PageLabel.h"
#include "platform/CtrlId.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "res/resource.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <array>

namespace {

constexpr DluFont kFont = DluFont::Other; // template font: Arial 10

QRect Dlu(int x, int y, int w, int h) { return DluRect(x, y, w, h, kFont); }

const BandRowIds kBandIds{IDC_IN_BAND_BUTTON, IDC_IN_BAND_FREQ,  IDC_IN_BAND_FREQ_SPIN, IDC_IN_BAND_Q,
                          IDC_IN_BAND_Q_SPIN, IDC_IN_BAND_GAIN,  IDC_IN_BAND_GAIN_SPIN, IDC_IN_BAND_TYPE,
                          IDC_IN_BAND_SLOPE,  IDC_IN_BAND_BYPASS};

BandRowLayout BandLayout()
{
    BandRowLayout l;
    l.font = kFont;
    l.top = 26;
    l.pitch = 15;
    l.height = 12;
    l.button = {279, 18};
    l.freq = {310, 37};
    l.q = {363, 37};
    l.gain = {410, 37};
    l.type = {458, 40};
    l.bypass = {512, 16};
    l.bypassTop = 3;
    l.bypassHeight = 8;
    return l;
}

CrossoverLayout XoverLayout()
{
    return {kFont, FreqOnlyRow(IDC_IN_HPF_FREQ, IDC_IN_HPF_FREQ_SPIN, QRect(42, 29, 52, 12)),
            FreqOnlyRow(IDC_IN_LPF_FREQ, IDC_IN_LPF_FREQ_SPIN, QRect(134, 29, 52, 12))};
}

// The header boxes match the columns of BandLayout: Freq at 310 (37 wide), Q at 363, Gain at 410
// and Type at 458. The Bypass label (502, 36 wide) is centred at 520, as is the 16-wide bypass box
// at 512.
constexpr std::array kBandLabels = {
    PageLabel{"Band", "频段", 274, 13, 28, 11, kLabelCentre},
    PageLabel{"Freq(Hz)", "频率(Hz)", 310, 13, 37, 11, kLabelCentre},
    PageLabel{"Q", "Q", 363, 13, 37, 11, kLabelCentre},
    PageLabel{"Gain(dB)", "增益(dB)", 410, 13, 37, 11, kLabelCentre},
    PageLabel{"Type", "类型", 458, 13, 40, 11, kLabelCentre},
    PageLabel{"Bypass", "旁路", 502, 13, 36, 11, kLabelCentre},
};

constexpr std::array kMusicLabels = {
    PageLabel{"Music In A + In B", "音乐 输入A + 输入B", 8, 6, 180, 11, kLabelLeft},
};

// HPF and LPF sit at y 29, just left of the crossover edits at x 42 and x 134.
constexpr std::array kMicLabels = {
    PageLabel{"MIC In C", "话筒 输入C", 8, 6, 180, 11, kLabelLeft},
    PageLabel{"HPF", "高通", 8, 29, 32, 12, kLabelLeft},
    PageLabel{"LPF", "低通", 100, 29, 32, 12, kLabelLeft},
};

} // namespace

CVeltroInEQDlg::CVeltroInEQDlg(QWidget* parent) : CLivePage(parent)
{
    SetCtrlId(this, 153);
    setFont(UiFont(-12));

    m_bands = new CBandRowStrip(this, kRows, kBandIds, BandLayout());
    connect(m_bands, &CBandRowStrip::bandEdited, this, &CVeltroInEQDlg::OnBandEdited);

    m_xover = new CCrossoverBlock(this, XoverLayout(), XoverRule::Refuse);
    connect(m_xover, &CCrossoverBlock::crossoverEdited, this, [this] { m_graph->Redraw(-1); });

    m_scroll = new QScrollBar(Qt::Vertical, this);
    SetCtrlId(m_scroll, IDC_IN_BAND_SCROLL);
    // The range is 0-6 (13 - 7); at offset 6 the rows show bands 6-12.
    m_scroll->setRange(0, kShownBands - kRows);
    // The handle stands for the seven rows shown; the arrows and the handle move the window, a click in
    // the trough does nothing.
    m_scroll->setPageStep(kRows);
    m_scroll->setGeometry(Dlu(255, 34, 10, 97));
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) {
        // The signal fires before the step is applied, so setting the position back to the current
        // value cancels the page step.
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            m_scroll->setSliderPosition(m_scroll->value());
    });
    connect(m_scroll, &QScrollBar::valueChanged, this, &CVeltroInEQDlg::OnScroll);

    m_allBypass = new CBitButton(this);
    SetCtrlId(m_allBypass, IDC_IN_ALL_BYPASS);
    // Only the top-left corner is used, so the button keeps its own size.
    m_allBypass->move(Dlu(505, 131, 29, 14).topLeft());
    connect(m_allBypass, &CBitButton::clicked, this, &CVeltroInEQDlg::OnAllBypass);

    m_graph = new CCFStatic(this);
    SetCtrlId(m_graph, IDC_IN_GRAPH);
    m_graph->setGeometry(Dlu(0, 155, 557, 120));

    OnLanguage();
}

// Requires Data().
CAudio_InData* CVeltroInEQDlg::Input() const { return Data()->GetInData(IsMusic() ? kInputA : kInputC); }

CAudio_InData* CVeltroInEQDlg::Mirror() const { return IsMusic() ? Data()->GetInData(kInputB) : nullptr; }

// ---- Refresh, language, painting ---------------------------------------------------------------------------

void CVeltroInEQDlg::OnRefresh()
{
    CAudio_InData* in = Input();
    const bool music = IsMusic();
    // OnRefresh assumes Data() is set and reads the input's state first.
    UpdateAllBypassButton();
    m_xover->Bind(in->GetHighPass(), in->GetLowPass());
    m_xover->Refresh();
    // The input's type is set from the page's channel on every refresh.
    in->SetInputType(music ? kInputTypeMusic : kInputTypeMic);
    m_xover->SetVisible(!music);

    m_graph->SetAudioData(Data());
    m_graph->InitGraph();
    m_graph->SetMode(CCFStatic::ModeInput);
    m_graph->SetOwner(this);
    m_graph->SetInputChannel(music ? kInputA : kInputC);

    // Only the first 13 bands are bound, whatever else the input holds.
    m_bands->Bind(in->GetEQ(), kShownBands);
    // Resumes at the input's own stored offset.
    RefreshRows(in->GetBandScrollPos());
}

void CVeltroInEQDlg::RefreshRows(int offset)
{
    m_bands->SetOffset(offset);
    // The offset the strip settles on, not the one requested, is stored and shown, so the input,
    // the strip and the bar agree.
    Input()->SetBandScrollPos(m_bands->Offset());
    // Blocked so that moving the bar does not call OnScroll again.
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setValue(m_bands->Offset());
}

void CVeltroInEQDlg::OnLanguage()
{
    if (g_nLanguage == 0)
        SetEnglishTexts();
    else
        SetChineseTexts();
}

// The labels are drawn at each paint in the language of the moment; the All Bypass faces are set here.
void CVeltroInEQDlg::SetChineseTexts()
{
    SetAllBypassFaces(m_allBypass, true);
    update();
}

void CVeltroInEQDlg::SetEnglishTexts()
{
    SetAllBypassFaces(m_allBypass, false);
    update();
}

int CVeltroInEQDlg::BackgroundId() const
{
    const bool mic = !IsMusic();
    if (g_nLanguage != 0)
        return static_cast<int>(mic ? IDB_MIC_BACKGROUND_CN : IDB_MUSIC_BACKGROUND_CN);
    return static_cast<int>(mic ? IDB_MIC_BACKGROUND_EN : IDB_MUSIC_BACKGROUND_EN);
}

void CVeltroInEQDlg::paintEvent(QPaintEvent* event)
{
    CLivePage::paintEvent(event);
    QPainter p(this);
    DrawPageLabels(p, kBandLabels, kFont);
    // The band header is shared; the title and crossover labels depend on the input.
    if (IsMusic())
        DrawPageLabels(p, kMusicLabels, kFont);
    else
        DrawPageLabels(p, kMicLabels, kFont);
}

// ---- Edits ---------------------------------------------------------------------------------------------------

void CVeltroInEQDlg::OnScroll(int offset)
{
    // Scrolling before the first refresh is ignored, because Equaliser() is null until Bind.
    if (Data() != nullptr && Selection() != nullptr && m_bands->Equaliser() != nullptr)
        RefreshRows(offset);
}

void CVeltroInEQDlg::OnBandEdited(int row, int band, BandEdit what, int value)
{
    // The program keeps the two Music inputs identical: input B takes every band edit made on input A.
    if (CAudio_InData* mirror = Mirror())
        ApplyBandEdit(*mirror->GetFilter(band), what, value);
    // Only gain and bypass edits can change whether all the bands count as bypassed.
    if (what == BandEdit::Gain || what == BandEdit::Bypass)
        UpdateAllBypassButton();
    m_graph->Redraw(-1);
    // A type edit leaves the current selection alone.
    if (what != BandEdit::Type)
        m_bands->SelectRow(row);
}

void CVeltroInEQDlg::UpdateAllBypassButton() { m_allBypass->SetChecked(Input()->CheckAllBypassed()); }

void CVeltroInEQDlg::OnAllBypass()
{
    if (Data() == nullptr || Selection() == nullptr)
        return;
    CAudio_InData* in = Input();
    // A toggle: the request is the opposite of the present state.
    const bool requested = !in->CheckAllBypassed();
    in->SetAllBypass(requested);
    // Whether or not the switch takes on A, its filters changed; B changes alike.
    if (CAudio_InData* mirror = Mirror())
        mirror->SetAllBypass(requested);
    // The input may refuse the switch, so the button and rows are refreshed only when it took.
    if (in->CheckAllBypassed() == requested) {
        UpdateAllBypassButton();
        m_bands->RefreshGainsAndBypass();
    }
    // Redrawn either way, because the mirror may have changed.
    m_graph->Redraw(-1);
}

void CVeltroInEQDlg::OnCurvePoint(int filter)
{
    if (m_bands->Equaliser() == nullptr)
        return; // not shown yet
    CAudio_InData* in = Input();
    // Crossover handles only refresh their frequency field and skip the band logic.
    if (filter == CAudio_InData::kHighPassIndex || filter == CAudio_InData::kLowPassIndex) {
        m_xover->RefreshFreq(filter == CAudio_InData::kHighPassIndex);
        return;
    }
    // Bands from 13 up are out of the rows' reach.
    if (filter < 0 || filter >= kShownBands)
        return;
    UpdateAllBypassButton();
    if (CAudio_InData* mirror = Mirror()) {
        // The band's stored gain goes across: a bypassed band reads 0 dB, which would zero input B's gain.
        CopyBandSettings(*in->GetFilter(filter), *mirror->GetFilter(filter));
        m_graph->Redraw(-1);
    }
    // Bring the band into the window: at the top when it lies above, at the bottom when below.
    const int offset = m_bands->Offset();
    if (filter < offset)
        RefreshRows(filter);
    else if (filter > offset + kRows - 1)
        RefreshRows(filter - (kRows - 1));
    const int row = m_bands->RowOfBand(filter);
    m_bands->RefreshRow(row);
    m_bands->SelectRow(row);
}
