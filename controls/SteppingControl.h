// What a control of our own offers when it steps a value from the one it shows (wheel, arrow keys, its
// arrows or its track): while that value is not the one to step from yet, it holds those steps and shows
// them held. What sets a value outright (typing, a drag, a pick from a list) stays free.
#pragma once

class CSteppingControl
{
public:
    virtual ~CSteppingControl() = default;

    virtual void SetStepsBlocked(bool blocked) = 0;
    virtual bool StepsBlocked() const = 0;
};
