// The high-pass and low-pass rows of an equaliser page: each with its frequency edit and spin and, where the
// page has them, its slope and kind combos. The block writes the user's edits into the two filters it is
// bound to and keeps the high-pass at or below the low-pass, by the page's rule: clamp the typed value to the
// other filter, or refuse it and show the filter's own frequency again. After each edit it tells the page
// (crossoverEdited) so the page makes its own copies and redraws; refreshes are silent.
#pragma once

#include "platform/Dlu.h"

#include <QObject>
#include <QRect>

class CFilter;
class CNumEdit;
class CNumSpin;
class QComboBox;
class QWidget;

// One crossover row: control ids (0 leaves the control out) and their places in dialog units.
struct CrossoverRowSpec
{
    int freq = 0;
    int freqSpin = 0;
    int slope = 0;
    int kind = 0;
    QRect freqRect; // x, y, width, height
    QRect slopeRect;
    QRect kindRect;
};

// A row that shows the frequency alone.
inline CrossoverRowSpec FreqOnlyRow(int freq, int freqSpin, const QRect& freqRect)
{
    return {freq, freqSpin, 0, 0, freqRect, {}, {}};
}

struct CrossoverLayout
{
    DluFont font = DluFont::Other;
    CrossoverRowSpec highPass;
    CrossoverRowSpec lowPass;
};

enum class XoverRule {
    Clamp,  // a high-pass typed above the low-pass stops at it (and the low-pass likewise)
    Refuse, // such a value is refused: the edit shows the filter's frequency again
};

enum class XoverEdit { Freq, Slope, Kind };

class CCrossoverBlock : public QObject
{
    Q_OBJECT
public:
    CCrossoverBlock(QWidget* page, const CrossoverLayout& layout, XoverRule rule);
    ~CCrossoverBlock() override;

    void Bind(CFilter* highPass, CFilter* lowPass);
    CFilter* HighPass() const { return m_hp; }
    CFilter* LowPass() const { return m_lp; }

    // Reloads frequency, slope and kind of both rows; silent.
    void Refresh();
    // Reloads one row's frequency (after a graph drag); silent.
    void RefreshFreq(bool highPass);
    // Refills the kind combos with the kind names of g_nLanguage, keeping their selections.
    void SetLanguage();
    void SetVisible(bool visible);
    void SetEditable(bool editable);

    CNumEdit* FreqEdit(bool highPass) const { return Row(highPass).freq; }
    CNumSpin* FreqSpin(bool highPass) const { return Row(highPass).freqSpin; }
    QComboBox* SlopeCombo(bool highPass) const { return Row(highPass).slope; }
    QComboBox* KindCombo(bool highPass) const { return Row(highPass).kind; }

signals:
    // The user changed the high-pass (or low-pass); the filter already holds `value` (frequency, slope or kind
    // code). A refused frequency changes nothing and is not reported.
    void crossoverEdited(bool highPass, XoverEdit what, int value);

private:
    struct Controls
    {
        CNumEdit* freq = nullptr;
        CNumSpin* freqSpin = nullptr;
        QComboBox* slope = nullptr;
        QComboBox* kind = nullptr;
    };
    const Controls& Row(bool highPass) const { return highPass ? m_hpRow : m_lpRow; }
    CFilter* Filter(bool highPass) const { return highPass ? m_hp : m_lp; }
    Controls CreateRow(QWidget* page, const CrossoverRowSpec& spec, DluFont font, bool highPass);
    void FillKinds(QComboBox* combo);
    void LoadRow(bool highPass);

    void OnFreq(bool highPass);
    // A slope or kind chosen from its list.
    void OnCombo(bool highPass, XoverEdit what);

    Controls m_hpRow;
    Controls m_lpRow;
    CFilter* m_hp = nullptr;
    CFilter* m_lp = nullptr;
    XoverRule m_rule;
};
