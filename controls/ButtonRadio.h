// A radio button or check box whose text is drawn in a set colour on a transparent background, so the
// page behind it shows through.
#pragma once

#include "platform/Color.h"

#include <QAbstractButton>

class CButtonRadio : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Radio, CheckBox };

    // Radio buttons of one parent form an exclusive group; check boxes toggle on their own.
    explicit CButtonRadio(Kind kind, QWidget* parent = nullptr);
    explicit CButtonRadio(QWidget* parent = nullptr) : CButtonRadio(Kind::Radio, parent) {}

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    Kind GetKind() const { return m_kind; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void InitOption(class QStyleOptionButton* option) const;

    Kind m_kind;
    COLORREF m_textColour = 0x000000;
};
