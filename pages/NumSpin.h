// The arrow pair beside a numeric edit (its buddy, which holds the value). A click steps the buddy at once
// and tells the parent at the release; while an arrow is held the buddy follows every step but the parent
// hears at most every 400 ms (timer 550) and once more at the release, so a held arrow does not flood the
// link. The arrows never take the focus, so text being typed in the buddy is read before a step, and the parent
// hears of the typed value even where the step then stops at the end of the range.
#pragma once

#include "controls/SteppingControl.h"

#include <QTimer>
#include <QWidget>

class CNumEdit;

class CNumSpin : public QWidget, public CSteppingControl
{
    Q_OBJECT
public:
    explicit CNumSpin(QWidget* parent = nullptr);

    void SetBuddy(CNumEdit* buddy);
    CNumEdit* GetBuddy() const { return m_buddy; }
    void GetRange(int& lower, int& upper) const;
    // Also the buddy's range.
    void SetRange(int min, int max);
    // The buddy's value, typed text read first.
    int GetPos();
    // Shows `index` in the buddy, silently; outside the range it posts "Pos设定错误" and changes nothing.
    bool SetPos(int index);
    bool IsBuddyModified() const;

    // Blocked steps: the arrows step nothing and look disabled, while the value they would step from is not the
    // one to step from yet (the processor's is still to come). The edit beside them takes typing as before.
    void SetStepsBlocked(bool blocked) override;
    bool StepsBlocked() const override { return m_stepsBlocked; }

    // The capped option, which no screen turns on: a step then adds its delta whatever the buddy's kind
    // (no Q inversion) and goes no higher than kCap before the range holds it.
    void SetCapped(bool capped) { m_capped = capped; }
    bool IsCapped() const { return m_capped; }
    static constexpr int kCap = 20000;

    // One arrow step of `delta` (up +1), as the arrows make it; the Q kind steps backwards unless capped.
    void Step(int delta);
    bool IsHeld() const { return m_heldDelta != 0; }

    // The timers' slots, public so that tests drive them instead of waiting.
    void OnNotifyTimer(); // timer 550: the held-arrow notification
    void OnRepeat();      // the held arrow's next step

    static constexpr int kNotifyTimerId = 550;
    static constexpr int kNotifyIntervalMs = 400;
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 50;

    QSize sizeHint() const override;

signals:
    // The user moved the value (the parent's WM_COMMAND code 0).
    void userChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Release();

    CNumEdit* m_buddy = nullptr;
    int m_pos = 0;
    int m_min = 0;
    int m_max = 0;
    int m_heldDelta = 0; // the arrow held: +1 up, -1 down, 0 none
    int m_repeats = 0;   // steps made by the held arrow so far
    bool m_changed = false;
    bool m_capped = false;
    bool m_stepsBlocked = false;
    QTimer m_notifyTimer;
    QTimer m_repeatTimer;
};
