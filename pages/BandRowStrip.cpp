/*
 * Free helpers hold the band rules (type frequency ranges, the shelf split on a type change, one
 * setter per edit kind, gain copies that respect bypass), and CBandRowStrip drives them from
 * widgets. The strip builds every row's controls once, then maps row r to band m_offset + r of the
 * bound equaliser; rows past the last band map to no band and keep whatever they showed. Loads go
 * through LoadRow, RefreshRow and RefreshGainsAndBypass, which only set control values. The user's
 * changes arrive in the On* handlers, which write through ApplyBandEdit, bring any control the
 * edit may have changed back in line, then emit bandEdited.
 */
#include "pages/BandRowStrip.h"

#include "controls/BitButton.h"
#include "controls/ButtonRadio.h"
#include "model/EQ.h"
#include "model/Filter.h"
#include "pages/EditSpinPlace.h"
#include "platform/CtrlId.h"
#include "res/resource.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

std::optional<std::pair<int, int>> BandFreqRange(int type)
{
    switch (type) {
    case FilterPeq: return std::pair{kFreqMin, kFreqMax};
    case FilterLowShelf: return std::pair{kFreqMin, kShelfSplitFreq};
    case FilterHighShelf: return std::pair{kShelfSplitFreq, kFreqMax};
    // Any other type gets no range, and SetFreqRangeAndValue then keeps whatever range the spin
    // already had.
    default: return std::nullopt;
    }
}

void SetBandType(CFilter& band, int type)
{
    band.SetType(type);
    // Only a shelf on the wrong side of the split moves, and it lands on the split itself: a low
    // shelf at 5000 Hz becomes kShelfSplitFreq, while one at 300 Hz, or any PEQ, keeps its
    // frequency.
    if ((type == FilterLowShelf && band.GetFreq() > kShelfSplitFreq) ||
        (type == FilterHighShelf && band.GetFreq() < kShelfSplitFreq))
        band.SetFreq(kShelfSplitFreq);
}

void ApplyBandEdit(CFilter& band, BandEdit what, int value)
{
    switch (what) {
    case BandEdit::Freq: band.SetFreq(value); break;
    case BandEdit::Width: band.SetWidthIndex(value); break;
    case BandEdit::Gain: band.SetGainIndex(value); break;
    case BandEdit::Bypass: band.SetBypass(value != 0); break;
    case BandEdit::Type: SetBandType(band, value); break;
    case BandEdit::Slope: band.SetSlope(value); break;
    }
}

int StoredGainIndex(const CFilter& band)
{
    // Reads the gain in dB, which a bypassed band still holds, and rounds it onto the index scale
    // (dB + 20) × 10: 0 dB gives 200.5, truncated to 200, and −5.34 dB gives 147.1, truncated to
    // 147.
    return static_cast<int>(std::trunc((band.GetGain() + 20.0) * 100.0 / 10.0 + 0.5));
}

void CopyBandSettings(const CFilter& src, CFilter& dst)
{
    dst.SetFreq(src.GetFreq());
    dst.SetWidthIndex(src.GetWidthIndex());
    const int stored = StoredGainIndex(src);
    if (!src.IsBypassed() || stored == kEqGainZero) {
        // The reading is the stored gain here; the gain setter brings the bypass along.
        dst.SetGainIndex(stored);
        return;
    }
    // A bypassed band keeps its gain for when it comes back: the copy holds the same gain, bypassed.
    dst.SetGain(EqGainIndexToDb(stored));
    if (!dst.IsBypassed())
        dst.SetBypass(true);
}

CBandRowStrip::CBandRowStrip(QWidget* page, int rows, const BandRowIds& ids, const BandRowLayout& layout)
        : QObject(page), m_rows(static_cast<std::size_t>(std::max(rows, 0)))
{
    // With rows of 0 or less no row is built and the strip stays empty.
    for (int r = 0; r < rows; ++r)
        CreateRow(page, r, ids, layout);
}

CBandRowStrip::~CBandRowStrip() = default;

void CBandRowStrip::CreateRow(QWidget* page, int r, const BandRowIds& ids, const BandRowLayout& layout)
{
    Row& row = m_rows[Idx(r)];
    // Rows stack by pitch: with top 30 and pitch 14, row 2 starts at 30 + 2 × 14 = 58 dialog
    // units.
    const int top = layout.top + r * layout.pitch;
    const auto place = [&](const BandRowLayout::Column& c, int y, int h) {
        return DluRect(c.x, y, c.width, h, layout.font);
    };
    // Creates an edit and its spin together or neither, so later code tests only the edit and then
    // uses the spin; an id of 0 leaves both null.
    const auto makeValue = [&](int editId, int spinId, const BandRowLayout::Column& c, CNumEdit*& edit,
                               CNumSpin*& spin) {
        if (editId == 0)
            return;
        edit = new CNumEdit(page);
        spin = new CNumSpin(page);
        SetCtrlId(edit, editId + r);
        SetCtrlId(spin, spinId + r);
        spin->SetBuddy(edit);
        PlaceEditAndSpin(edit, spin, place(c, top, layout.height));
    };

    if (ids.button != 0) {
        row.button = new CBitButton(page);
        SetCtrlId(row.button, ids.button + r);
        // Bitmap ids run one per row from IDB_BAND and IDB_BAND_SELECTED; Refresh reassigns them
        // by band once the strip scrolls.
        row.button->SetBitmaps(IDB_BAND + r, IDB_BAND + r, IDB_BAND + r, IDB_BAND_SELECTED + r, IDB_BAND_SELECTED + r,
                               IDB_BAND_SELECTED + r);
        const QRect cell = place(layout.button, top, layout.height);
        // The button keeps its own size and is centred in its cell's height: a 24 px cell and an
        // 18 px button put it (24 − 18) / 2 = 3 px down.
        row.button->move(cell.x(), cell.y() + (cell.height() - row.button->height()) / 2);
    }

    makeValue(ids.freq, ids.freqSpin, layout.freq, row.freq, row.freqSpin);
    if (row.freq != nullptr) {
        row.freq->SetKind(NumInteger);
        row.freqSpin->SetRange(kFreqMin, kFreqMax);
        row.freqSpin->SetPos(kFreqMin);
        // The typed edit and the spin call the same handler, which reads the value from the spin.
        connect(row.freq, &CNumEdit::userChanged, this, [this, r] { OnFreq(r); });
        connect(row.freqSpin, &CNumSpin::userChanged, this, [this, r] { OnFreq(r); });
    }
    makeValue(ids.q, ids.qSpin, layout.q, row.q, row.qSpin);
    if (row.q != nullptr) {
        // The kind first: the spin reads it with the range and steps a Q backwards.
        row.q->SetKind(layout.qKind);
        row.qSpin->SetRange(0, kEqWidthMax);
        connect(row.q, &CNumEdit::userChanged, this, [this, r] { OnWidth(r); });
        connect(row.qSpin, &CNumSpin::userChanged, this, [this, r] { OnWidth(r); });
    }
    makeValue(ids.gain, ids.gainSpin, layout.gain, row.gain, row.gainSpin);
    if (row.gain != nullptr) {
        row.gain->SetStep(0.1);
        row.gain->SetOffset(20.0);
        row.gain->SetKind(NumScaled);
        row.gainSpin->SetRange(0, kEqGainMax);
        connect(row.gain, &CNumEdit::userChanged, this, [this, r] { OnGain(r); });
        connect(row.gainSpin, &CNumSpin::userChanged, this, [this, r] { OnGain(r); });
    }

    if (ids.type != 0) {
        row.type = new QComboBox(page);
        SetCtrlId(row.type, ids.type + r);
        for (const char* name : layout.typeNames)
            row.type->addItem(QString::fromUtf8(name));
        row.type->setGeometry(place(layout.type, top, layout.height));
        row.type->setEnabled(layout.typeEnabled);
        // activated fires only on the user's choice, not on setCurrentIndex, so LoadRow can set
        // the combo without reaching OnType.
        connect(row.type, &QComboBox::activated, this, [this, r] { OnType(r); });
    }
    if (ids.slope != 0) {
        row.slope = new QComboBox(page);
        SetCtrlId(row.slope, ids.slope + r);
        for (int code = 0; code < kShelfSlopeCount; ++code)
            row.slope->addItem(
                QString::fromUtf8(ShelfSlopeName(code).data(), static_cast<int>(ShelfSlopeName(code).size())));
        // The slope combo takes the Q column's place and starts hidden; ShowByType shows one or
        // the other by type.
        row.slope->setGeometry(place(layout.q, top, layout.height));
        row.slope->hide();
        connect(row.slope, &QComboBox::activated, this, [this, r] { OnSlope(r); });
    }
    if (ids.bypass != 0) {
        row.bypass = new CButtonRadio(CButtonRadio::Kind::CheckBox, page);
        SetCtrlId(row.bypass, ids.bypass + r);
        row.bypass->setGeometry(place(layout.bypass, top + layout.bypassTop, layout.bypassHeight));
        connect(row.bypass, &CButtonRadio::clicked, this, [this, r] { OnBypass(r); });
    }
}

void CBandRowStrip::Bind(CEQ* eq, int bandCount)
{
    m_eq = eq;
    // A null equaliser binds no bands and a count beyond its size is cut to it; the offset is
    // clamped again because MaxOffset may have shrunk.
    m_bandCount = eq != nullptr ? std::clamp(bandCount, 0, eq->GetSize()) : 0;
    m_offset = std::clamp(m_offset, 0, MaxOffset());
}

// 16 bands over 8 rows allow offsets 0 to 8; fewer bands than rows allow only 0.
int CBandRowStrip::MaxOffset() const { return std::max(m_bandCount - RowCount(), 0); }

int CBandRowStrip::RowOfBand(int band) const
{
    const int row = band - m_offset;
    // With offset 3, band 5 is row 2 and band 2 is −1; a band at or past m_bandCount is −1 even
    // inside the row range.
    return row >= 0 && row < RowCount() && band < m_bandCount ? row : -1;
}

void CBandRowStrip::SetOffset(int offset)
{
    m_offset = std::clamp(offset, 0, MaxOffset());
    Refresh();
}

CFilter* CBandRowStrip::BandOf(int row) const
{
    const int band = BandOfRow(row);
    // Null for a row past the last band (5 bands, 8 rows, offset 0: rows 5 to 7), for an
    // out-of-range row and when nothing is bound; every loader and handler stops on it.
    return m_eq != nullptr && row >= 0 && row < RowCount() && band < m_bandCount ? m_eq->GetAt(band) : nullptr;
}

void CBandRowStrip::Refresh()
{
    for (int r = 0; r < RowCount(); ++r) {
        Row& row = m_rows[Idx(r)];
        const int band = BandOfRow(r);
        if (row.button != nullptr) {
            // Faces follow the band, not the row: after scrolling to offset 3, row 0 shows band
            // 3's picture.
            const UINT face = IDB_BAND + static_cast<UINT>(band);
            const UINT selected = IDB_BAND_SELECTED + static_cast<UINT>(band);
            row.button->SetBitmaps(face, face, face, selected, selected, selected);
        }
        LoadRow(r);
    }
    // Selection is by row, so after a scroll it would mark another band; it is cleared instead.
    SelectRow(-1);
}

void CBandRowStrip::SetFreqRangeAndValue(int row, int type, int freq)
{
    CNumSpin* spin = m_rows[Idx(row)].freqSpin;
    if (spin == nullptr)
        return;
    // Either way the value is clamped into the range the spin now has, for display only: the
    // band's frequency is left as it is.
    if (const auto range = BandFreqRange(type))
        spin->SetRange(range->first, range->second);
    int lo = 0, hi = 0;
    spin->GetRange(lo, hi);
    spin->SetPos(std::clamp(freq, lo, hi));
}

void CBandRowStrip::LoadRow(int r)
{
    CFilter* band = BandOf(r);
    if (band == nullptr)
        return;
    Row& row = m_rows[Idx(r)];
    int gain = band->GetGainIndex();
    // An over-range gain is always shown at the maximum; only with SetCapGainOnRefresh(true) is
    // the band itself written back. A negative index shows as 0.
    if (gain > kEqGainMax) {
        if (m_capGain)
            band->SetGainIndex(kEqGainMax);
        gain = kEqGainMax;
    }
    SetFreqRangeAndValue(r, band->GetType(), band->GetFreqAlt());
    if (row.gainSpin != nullptr)
        row.gainSpin->SetPos(std::max(gain, 0));
    if (row.qSpin != nullptr)
        row.qSpin->SetPos(std::clamp(band->GetWidthIndex(), 0, kEqWidthMax));
    if (row.type != nullptr)
        row.type->setCurrentIndex(band->GetType() <= FilterHighShelf ? band->GetType() : -1);
    if (row.bypass != nullptr)
        row.bypass->setChecked(band->IsBypassed());
    if (row.slope != nullptr)
        row.slope->setCurrentIndex(std::clamp(band->GetSlope(), 0, kShelfSlopeCount - 1));
    ShowByType(r, band->GetType());
}

void CBandRowStrip::ShowByType(int r, int type)
{
    Row& row = m_rows[Idx(r)];
    // A hidden row stays hidden, and a crossover type leaves the current visibility as it is.
    if (!row.shown || type > FilterHighShelf)
        return;
    const bool shelf = type != FilterPeq;
    if (row.slope != nullptr)
        row.slope->setVisible(shelf);
    if (row.q != nullptr) {
        // A strip without a slope combo keeps its Q visible: there is nothing else to show there.
        const bool showQ = !shelf || row.slope == nullptr;
        row.q->setVisible(showQ);
        row.qSpin->setVisible(showQ);
    }
}

void CBandRowStrip::RefreshRow(int r)
{
    // Unlike LoadRow, this leaves type, slope and visibility alone and writes no capped gain back.
    CFilter* band = BandOf(r);
    if (band == nullptr)
        return;
    Row& row = m_rows[Idx(r)];
    SetFreqRangeAndValue(r, band->GetType(), band->GetFreqAlt());
    if (row.qSpin != nullptr)
        row.qSpin->SetPos(std::clamp(band->GetWidthIndex(), 0, kEqWidthMax));
    if (row.gainSpin != nullptr)
        row.gainSpin->SetPos(std::clamp(band->GetGainIndex(), 0, kEqGainMax));
    if (row.bypass != nullptr)
        row.bypass->setChecked(band->IsBypassed());
}

void CBandRowStrip::RefreshGainsAndBypass()
{
    for (int r = 0; r < RowCount(); ++r) {
        CFilter* band = BandOf(r);
        const Row& row = m_rows[Idx(r)];
        // Hidden rows keep their old values until a later LoadRow or RefreshRow.
        if (band == nullptr || !row.shown)
            continue;
        if (row.bypass != nullptr)
            row.bypass->setChecked(band->IsBypassed());
        if (row.gainSpin != nullptr)
            row.gainSpin->SetPos(std::clamp(band->GetGainIndex(), 0, kEqGainMax));
    }
}

void CBandRowStrip::SetRowShown(int r, bool shown)
{
    Row& row = m_rows[Idx(r)];
    // Set before ShowByType runs, which returns at once for a row not marked shown.
    row.shown = shown;
    for (QWidget* w : std::initializer_list<QWidget*>{row.button, row.freq, row.freqSpin, row.q, row.qSpin, row.gain,
                                                      row.gainSpin, row.type, row.slope, row.bypass})
        if (w != nullptr)
            w->setVisible(shown);
    if (shown) {
        // Every control was shown first; ShowByType hides the Q or the slope again to fit the
        // type. A row with no band keeps all of them shown.
        if (const CFilter* band = BandOf(r))
            ShowByType(r, band->GetType());
    }
}

bool CBandRowStrip::IsRowShown(int row) const { return m_rows[Idx(row)].shown; }

void CBandRowStrip::SelectRow(int selected)
{
    for (int r = 0; r < RowCount(); ++r)
        if (CBitButton* b = m_rows[Idx(r)].button)
            b->SetChecked(r == selected);
}

int CBandRowStrip::SelectedRow() const
{
    for (int r = 0; r < RowCount(); ++r)
        if (const CBitButton* b = m_rows[Idx(r)].button; b != nullptr && b->IsChecked())
            return r;
    return -1;
}

void CBandRowStrip::SetEditable(bool editable)
{
    // Band buttons and both combos are left as they are.
    for (const Row& row : m_rows)
        for (QWidget* w : std::initializer_list<QWidget*>{row.freq, row.freqSpin, row.q, row.qSpin, row.gain,
                                                          row.gainSpin, row.bypass})
            if (w != nullptr)
                w->setEnabled(editable);
}

// ---- User edits ---------------------------------------------------------------------------------------------

void CBandRowStrip::OnFreq(int r)
{
    if (CFilter* band = BandOf(r)) {
        const int freq = m_rows[Idx(r)].freqSpin->GetPos();
        ApplyBandEdit(*band, BandEdit::Freq, freq);
        emit bandEdited(r, BandOfRow(r), BandEdit::Freq, freq);
    }
}

void CBandRowStrip::OnWidth(int r)
{
    if (CFilter* band = BandOf(r)) {
        const int width = m_rows[Idx(r)].qSpin->GetPos();
        ApplyBandEdit(*band, BandEdit::Width, width);
        emit bandEdited(r, BandOfRow(r), BandEdit::Width, width);
    }
}

void CBandRowStrip::OnGain(int r)
{
    if (CFilter* band = BandOf(r)) {
        const Row& row = m_rows[Idx(r)];
        const int gain = row.gainSpin->GetPos();
        ApplyBandEdit(*band, BandEdit::Gain, gain); // a gain other than 0 dB brings the band out of bypass
        // The gain setter may have changed the bypass, so the box is brought in line before the
        // signal goes out.
        if (row.bypass != nullptr)
            row.bypass->setChecked(band->IsBypassed());
        emit bandEdited(r, BandOfRow(r), BandEdit::Gain, gain);
    }
}

void CBandRowStrip::OnBypass(int r)
{
    if (CFilter* band = BandOf(r)) {
        const Row& row = m_rows[Idx(r)];
        const bool asked = row.bypass->isChecked();
        ApplyBandEdit(*band, BandEdit::Bypass, asked ? 1 : 0); // a band at 0 dB stays bypassed whatever was asked
        // When the band refused the asked state, the box goes back to the band's; otherwise the
        // gain spin reloads, since bypassing changes the gain the band reports.
        if (band->IsBypassed() != asked)
            row.bypass->setChecked(band->IsBypassed());
        else if (row.gainSpin != nullptr)
            row.gainSpin->SetPos(std::clamp(band->GetGainIndex(), 0, kEqGainMax));
        // Emits what the user asked, not the resulting state, so a listener applying it through
        // ApplyBandEdit meets the same rule.
        emit bandEdited(r, BandOfRow(r), BandEdit::Bypass, asked ? 1 : 0);
    }
}

void CBandRowStrip::OnType(int r)
{
    CFilter* band = BandOf(r);
    const Row& row = m_rows[Idx(r)];
    const int type = row.type->currentIndex();
    // An empty combo gives −1 and changes nothing.
    if (band == nullptr || type < 0)
        return;
    ApplyBandEdit(*band, BandEdit::Type, type);
    // The control this type shows is loaded from the band: Q for a PEQ, the slope for a shelf.
    if (type == FilterPeq && row.qSpin != nullptr)
        row.qSpin->SetPos(std::clamp(band->GetWidthIndex(), 0, kEqWidthMax));
    if (type != FilterPeq && row.slope != nullptr)
        row.slope->setCurrentIndex(std::clamp(band->GetSlope(), 0, kShelfSlopeCount - 1));
    // Uses the frequency as SetBandType left it: a PEQ at 8000 Hz turned low shelf now sits at
    // kShelfSplitFreq, within the narrowed range.
    SetFreqRangeAndValue(r, type, band->GetFreq());
    ShowByType(r, type);
    emit bandEdited(r, BandOfRow(r), BandEdit::Type, type);
}

void CBandRowStrip::OnSlope(int r)
{
    CFilter* band = BandOf(r);
    const int slope = m_rows[Idx(r)].slope->currentIndex();
    if (band == nullptr || slope < 0)
        return;
    ApplyBandEdit(*band, BandEdit::Slope, slope);
    emit bandEdited(r, BandOfRow(r), BandEdit::Slope, slope);
}
