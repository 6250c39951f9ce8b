// One value shown three ways: a numeric edit, its spin and optionally a bitmap slider, all holding the same
// index. The page creates it, places its controls and wires valueChanged; refreshes go through SetValue,
// which is silent.
#pragma once

#include "controls/BitmapSlider.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <optional>

class QWidget;

// The bitmaps and margins of a value slider.
struct SliderLook
{
    bool vertical = false; // vertical: the largest value at the top
    unsigned channel = 0;
    unsigned channelActive = 0;
    unsigned thumb = 0;
    unsigned thumbActive = 0;
    bool transparentThumb = false; // key colour from the thumb's pixel (0, 0)
    QMargins margins;              // left, top, right, bottom

    // The horizontal slider of the output page, the effect page and the settings dialog (199 x 22).
    static SliderLook Horizontal();
    // The vertical fader of the tab pages (60 x 160).
    static SliderLook Vertical();
};

struct ValueRowSpec
{
    NumFormat format; // kind, range, step and offset
    int editId = 0;
    int spinId = 0;
    int sliderId = 0; // with a slider: its own non-zero id on the page, which its messages carry
};

class CValueRow : public QObject
{
    Q_OBJECT
public:
    // The controls are children of `page` and show the range minimum. Without `slider` the row has none.
    CValueRow(QWidget* page, const ValueRowSpec& spec, const std::optional<SliderLook>& slider = std::nullopt);
    // The row's controls go with it.
    ~CValueRow() override;

    CNumEdit* Edit() const { return m_edit; }
    CNumSpin* Spin() const { return m_spin; }
    CBitmapSlider* Slider() const { return m_slider; } // nullptr without one

    // Places the controls; the slider keeps its bitmap's size.
    void Place(const QRect& edit, const QRect& spin, const QPoint& slider = {});

    // Shows `index` in all three without a signal. Outside the range the spin posts its message and
    // nothing changes (false).
    bool SetValue(int index);
    // The index shown, typed text read first.
    int Value();
    // A new range (the value is not moved; set it next). Silent.
    void SetRange(int min, int max);
    // Another display kind for the same index (the delay's unit). Silent.
    void SetKind(int kind);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    // Holds the spin's and the slider's steps while the value they step from is still to come; typing, a
    // drag, Home and End still set one.
    void SetStepsBlocked(bool blocked);

signals:
    // The user changed the value through the edit, the spin or the slider.
    void valueChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SliderPosOf(int index) const;
    void ShowOnSlider(int index);
    void TakeFromEditOrSpin();
    void Take(int index);

    // Children of the page, which may delete them first.
    QPointer<CNumEdit> m_edit;
    QPointer<CNumSpin> m_spin;
    QPointer<CBitmapSlider> m_slider;
    bool m_vertical = false;
    int m_value = 0;
};
