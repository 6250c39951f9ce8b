/*
 * Builds the high-pass and low-pass rows of crossover controls on a page and ties them to two
 * filters. Each row may have a frequency edit with its spin, a slope list and a kind list; any of
 * these can be absent from the layout. Bind gives the two filters, Refresh loads both rows from
 * them, and SetLanguage refills the kind lists. A user edit is written into its filter and then
 * announced with crossoverEdited. A frequency edit is only taken when both filters are bound, and
 * it keeps the high-pass at or below the low-pass.
 */
#include "pages/CrossoverBlock.h"

#include "model/Filter.h"
#include "pages/EditSpinPlace.h"
#include "platform/CtrlId.h"
#include "platform/Language.h"

#include <QComboBox>

#include <algorithm>

namespace {

// Uses the view's explicit size, so the text needs no terminating null.
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

constexpr int kXoverKindCount = 3;

} // namespace

// The block is a child object of the page and goes with it; the controls it creates are children
// of the page, not of the block.
CCrossoverBlock::CCrossoverBlock(QWidget* page, const CrossoverLayout& layout, XoverRule rule)
        : QObject(page), m_rule(rule)
{
    m_hpRow = CreateRow(page, layout.highPass, layout.font, true);
    m_lpRow = CreateRow(page, layout.lowPass, layout.font, false);
}

CCrossoverBlock::~CCrossoverBlock() = default;

CCrossoverBlock::Controls CCrossoverBlock::CreateRow(QWidget* page, const CrossoverRowSpec& spec, DluFont font,
                                                     bool highPass)
{
    Controls c;
    // Converts a layout rectangle given in dialog units of the layout's font into pixels.
    const auto place = [font](const QRect& r) { return DluRect(r.x(), r.y(), r.width(), r.height(), font); };
    // An id of zero means the row has no such control; its pointer stays null, and every later use
    // checks it.
    if (spec.freq != 0) {
        c.freq = new CNumEdit(page);
        c.freqSpin = new CNumSpin(page);
        SetCtrlId(c.freq, spec.freq);
        SetCtrlId(c.freqSpin, spec.freqSpin);
        c.freqSpin->SetBuddy(c.freq);
        c.freq->SetKind(highPass ? NumHighPass : NumLowPass);
        c.freqSpin->SetRange(kFreqMin, kFreqMax);
        // Until Refresh loads a filter, each spin sits at its own band edge: the high-pass at
        // kFreqMin, the low-pass at kFreqMax.
        c.freqSpin->SetPos(highPass ? kFreqMin : kFreqMax);
        PlaceEditAndSpin(c.freq, c.freqSpin, place(spec.freqRect));
        connect(c.freq, &CNumEdit::userChanged, this, [this, highPass] { OnFreq(highPass); });
        connect(c.freqSpin, &CNumSpin::userChanged, this, [this, highPass] { OnFreq(highPass); });
    }
    if (spec.slope != 0) {
        c.slope = new QComboBox(page);
        SetCtrlId(c.slope, spec.slope);
        for (int code = 0; code < kXoverSlopeCount; ++code)
            c.slope->addItem(Text(XoverSlopeListName(code)));
        c.slope->setGeometry(place(spec.slopeRect));
        connect(c.slope, &QComboBox::activated, this, [this, highPass] { OnCombo(highPass, XoverEdit::Slope); });
    }
    if (spec.kind != 0) {
        c.kind = new QComboBox(page);
        SetCtrlId(c.kind, spec.kind);
        FillKinds(c.kind);
        c.kind->setGeometry(place(spec.kindRect));
        connect(c.kind, &QComboBox::activated, this, [this, highPass] { OnCombo(highPass, XoverEdit::Kind); });
    }
    return c;
}

void CCrossoverBlock::FillKinds(QComboBox* combo)
{
    // Keeps the selected entry across the refill. On the first fill this is -1, so the list shows
    // no entry until LoadRow sets one.
    const int selected = combo->currentIndex();
    combo->clear();
    for (int kind = 0; kind < kXoverKindCount; ++kind)
        combo->addItem(Text(XoverKindListName(kind, g_nLanguage != 0)));
    combo->setCurrentIndex(selected);
}

void CCrossoverBlock::SetLanguage()
{
    for (QComboBox* combo : {m_hpRow.kind, m_lpRow.kind})
        if (combo != nullptr)
            FillKinds(combo);
}

void CCrossoverBlock::Bind(CFilter* highPass, CFilter* lowPass)
{
    m_hp = highPass;
    m_lp = lowPass;
}

void CCrossoverBlock::Refresh()
{
    LoadRow(true);
    LoadRow(false);
}

void CCrossoverBlock::LoadRow(bool highPass)
{
    const CFilter* f = Filter(highPass);
    if (f == nullptr)
        return;
    const Controls& c = Row(highPass);
    RefreshFreq(highPass);
    if (c.kind != nullptr)
        c.kind->setCurrentIndex(std::clamp(f->GetXoverKind(), 0, kXoverKindCount - 1));
    if (c.slope != nullptr)
        c.slope->setCurrentIndex(std::clamp(f->GetSlope(), 0, kXoverSlopeCount - 1));
}

void CCrossoverBlock::RefreshFreq(bool highPass)
{
    const CFilter* f = Filter(highPass);
    if (const Controls& c = Row(highPass); f != nullptr && c.freqSpin != nullptr)
        c.freqSpin->SetPos(std::clamp(f->GetFreq(), kFreqMin, kFreqMax));
}

void CCrossoverBlock::SetVisible(bool visible)
{
    for (const Controls* c : {&m_hpRow, &m_lpRow})
        for (QWidget* w : std::initializer_list<QWidget*>{c->freq, c->freqSpin, c->slope, c->kind})
            if (w != nullptr)
                w->setVisible(visible);
}

void CCrossoverBlock::SetEditable(bool editable)
{
    for (const Controls* c : {&m_hpRow, &m_lpRow})
        for (QWidget* w : std::initializer_list<QWidget*>{c->freq, c->freqSpin, c->slope, c->kind})
            if (w != nullptr)
                w->setEnabled(editable);
}

// Example: the high-pass is typed as 5000 while the low-pass is at 3000, so the edit crosses.
// Under Refuse the spin goes back to the high-pass's own frequency and nothing is emitted. Under
// any other rule the spin shows 3000, the filter is set to 3000 and 3000 is emitted.
void CCrossoverBlock::OnFreq(bool highPass)
{
    CFilter* f = Filter(highPass);
    const CFilter* other = Filter(!highPass);
    if (f == nullptr || other == nullptr)
        return;
    CNumSpin* spin = Row(highPass).freqSpin;
    const int typed = spin->GetPos();
    // The high-pass never rises above the low-pass, nor the low-pass below the high-pass.
    const bool crosses = highPass ? typed > other->GetFreq() : typed < other->GetFreq();
    if (crosses && m_rule == XoverRule::Refuse) {
        spin->SetPos(f->GetFreq());
        return;
    }
    const int freq = crosses ? other->GetFreq() : typed;
    if (freq != typed)
        spin->SetPos(freq);
    f->SetFreq(freq);
    emit crossoverEdited(highPass, XoverEdit::Freq, freq);
}

void CCrossoverBlock::OnCombo(bool highPass, XoverEdit what)
{
    CFilter* f = Filter(highPass);
    const QComboBox* combo = what == XoverEdit::Slope ? Row(highPass).slope : Row(highPass).kind;
    // The code is -1 when the list has no selected entry, and such an edit is dropped.
    const int code = combo->currentIndex();
    if (f == nullptr || code < 0)
        return;
    if (what == XoverEdit::Slope)
        f->SetSlope(code);
    else
        f->SetXoverKind(code);
    emit crossoverEdited(highPass, what, code);
}
