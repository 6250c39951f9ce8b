// The band rows of an equaliser page: each row shows one band (band button, frequency, Q or shelf slope, gain,
// type, bypass) and writes the user's edits into that band. The strip is bound to an equaliser and shows a
// window of its rows over the bands from an offset, so a page with more bands than rows scrolls it. After
// each edit it tells the page which band changed and how (bandEdited), so the page makes its own copies,
// redraws its graph and selects the row; refreshes are silent.
#pragma once

#include "platform/Dlu.h"

#include <QObject>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class CBitButton;
class CButtonRadio;
class CEQ;
class CFilter;
class CNumEdit;
class CNumSpin;
class QComboBox;
class QWidget;

// Control ids of row 0; row r adds r. An id of 0 leaves that control out (the effect page has no slope).
struct BandRowIds
{
    int button = 0;
    int freq = 0;
    int freqSpin = 0;
    int q = 0;
    int qSpin = 0;
    int gain = 0;
    int gainSpin = 0;
    int type = 0;
    int slope = 0;
    int bypass = 0;
};

// Where the rows lie, in dialog units of the page's template font. The shelf slope combo sits on the Q edit.
struct BandRowLayout
{
    struct Column
    {
        int x = 0;
        int width = 0;
    };
    DluFont font = DluFont::Other;
    int top = 0;   // y of row 0
    int pitch = 0; // row to row
    int height = 12;
    Column button, freq, q, gain, type, bypass;
    int bypassTop = 0; // bypass box: y offset in its row and height
    int bypassHeight = 10;
    int qKind = 11;          // numeric-edit kind of the width edit
    bool typeEnabled = true; // the effect page shows its bands' type without letting it change
    std::array<const char*, 3> typeNames{"PEQ", "Lo_EQ", "Hi_EQ"};
};

enum class BandEdit { Freq, Width, Gain, Bypass, Type, Slope };

// Frequency range of a band type: PEQ 20..20000, low shelf 20..2000, high shelf 2000..20000; none for the
// crossover types.
std::optional<std::pair<int, int>> BandFreqRange(int type);
// Sets a band's type and moves a shelf onto its side of 2000 Hz.
void SetBandType(CFilter& band, int type);
// The gain index a band holds, which a bypassed band does not report (it reads 0 dB).
int StoredGainIndex(const CFilter& band);
// Makes an edit of one kind on `band` by that kind's setter: the strip's own edits go through it, so a link
// copy or mirror that applies a reported edit (what and value of bandEdited) to another band does the same.
void ApplyBandEdit(CFilter& band, BandEdit what, int value);
// Frequency, width, gain and bypass of `src` onto `dst` as `src` holds them: a bypassed band passes on its
// stored gain and stays bypassed, never its 0 dB reading.
void CopyBandSettings(const CFilter& src, CFilter& dst);

class CBandRowStrip : public QObject
{
    Q_OBJECT
public:
    // Creates the rows' controls as children of `page`, at the layout's places with the ids given.
    CBandRowStrip(QWidget* page, int rows, const BandRowIds& ids, const BandRowLayout& layout);
    ~CBandRowStrip() override;

    int RowCount() const { return static_cast<int>(m_rows.size()); }

    // The rows edit bands 0 .. bandCount-1 of `eq` (the crossovers after them are not rows). Nothing is shown
    // until the next Refresh.
    void Bind(CEQ* eq, int bandCount);
    CEQ* Equaliser() const { return m_eq; }
    int BandCount() const { return m_bandCount; }

    // First band shown, 0 .. MaxOffset(); rows reload at once (silently).
    void SetOffset(int offset);
    int Offset() const { return m_offset; }
    int MaxOffset() const;
    int BandOfRow(int row) const { return m_offset + row; }
    // Row showing `band`, -1 when it is outside the window.
    int RowOfBand(int band) const;

    // Reloads every row from its band and clears the band buttons; silent.
    void Refresh();
    // Reloads frequency, Q, gain and bypass of one row (after a graph drag); silent.
    void RefreshRow(int row);
    // Reloads gain and bypass of the rows shown (after All Bypass); silent.
    void RefreshGainsAndBypass();

    // A hidden row hides every one of its controls; a shown row follows its band's type again.
    void SetRowShown(int row, bool shown);
    bool IsRowShown(int row) const;
    // Checks band button `row` and clears the others; -1 clears all.
    void SelectRow(int row);
    int SelectedRow() const;
    // Gains above the range are written back to the band at its maximum on refresh.
    void SetCapGainOnRefresh(bool cap) { m_capGain = cap; }
    void SetEditable(bool editable);

    // The row's controls, for pages that lay out around them and for tests.
    CBitButton* Button(int row) const { return m_rows[Idx(row)].button; }
    CNumEdit* FreqEdit(int row) const { return m_rows[Idx(row)].freq; }
    CNumSpin* FreqSpin(int row) const { return m_rows[Idx(row)].freqSpin; }
    CNumEdit* QEdit(int row) const { return m_rows[Idx(row)].q; }
    CNumSpin* QSpin(int row) const { return m_rows[Idx(row)].qSpin; }
    CNumEdit* GainEdit(int row) const { return m_rows[Idx(row)].gain; }
    CNumSpin* GainSpin(int row) const { return m_rows[Idx(row)].gainSpin; }
    QComboBox* TypeCombo(int row) const { return m_rows[Idx(row)].type; }
    QComboBox* SlopeCombo(int row) const { return m_rows[Idx(row)].slope; }
    CButtonRadio* BypassBox(int row) const { return m_rows[Idx(row)].bypass; }

signals:
    // The user changed `band` (shown in `row`); the band already holds the change. `value` is what was set:
    // the frequency, width index, gain index, type or slope code, or for Bypass the state the user clicked.
    void bandEdited(int row, int band, BandEdit what, int value);

private:
    struct Row
    {
        CBitButton* button = nullptr;
        CNumEdit* freq = nullptr;
        CNumSpin* freqSpin = nullptr;
        CNumEdit* q = nullptr;
        CNumSpin* qSpin = nullptr;
        CNumEdit* gain = nullptr;
        CNumSpin* gainSpin = nullptr;
        QComboBox* type = nullptr;
        QComboBox* slope = nullptr;
        CButtonRadio* bypass = nullptr;
        bool shown = true;
    };
    static std::size_t Idx(int row) { return static_cast<std::size_t>(row); }

    void CreateRow(QWidget* page, int r, const BandRowIds& ids, const BandRowLayout& layout);
    CFilter* BandOf(int row) const;
    void LoadRow(int row);
    void ShowByType(int row, int type);
    void SetFreqRangeAndValue(int row, int type, int freq);

    void OnFreq(int row);
    void OnWidth(int row);
    void OnGain(int row);
    void OnBypass(int row);
    void OnType(int row);
    void OnSlope(int row);

    std::vector<Row> m_rows;
    CEQ* m_eq = nullptr;
    int m_bandCount = 0;
    int m_offset = 0;
    bool m_capGain = false;
};
