// Holds the steps of Qt's own stepping widgets, which cannot hold them themselves: a list box's wheel and
// Up, Down and Page keys, a spin box's too and its arrows, a slider's wheel, keys and presses on its track.
// A pick from an open list, typing, a drag and Home or End set a value outright and stay free. A held widget
// paints as ever under a veil, so it shows that it waits; a free one paints as if nothing were attached.
#pragma once

#include <QObject>

class QWidget;

class CHeldSteps : public QObject
{
    Q_OBJECT
public:
    // Whether `widget` is one of Qt's widgets that step a value. Scroll bars move a view, a scrolled view's
    // or a page's window over its rows, step no value and do not count.
    static bool Steps(const QWidget* widget);
    // Holds or frees the steps of `widget`; a widget that steps nothing is left alone.
    static void Hold(QWidget* widget, bool held);
    static bool IsHeld(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CHeldSteps(QWidget* widget);
    void Set(bool held);
    void Paint(QWidget* widget, QEvent* event) const;

    bool m_held = false;
};
