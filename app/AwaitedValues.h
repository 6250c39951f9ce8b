// What the screen still waits to hear from the processor after a link opened: its system values (the
// volumes and the source selector among them) and its current program. Until they arrive the screen shows the
// program's own values or the last session's, and a step (a volume button, a spin arrow, the FBX button, a
// slider's wheel, arrow and Page keys and track, a source button's wheel, a drop-down box's wheel and arrow
// and Page keys) would go from those; the view blocks the steps of what is awaited and shows them held: the
// buttons disabled, the spin arrows, a slider's thumb and a source button's caption greyed, a drop-down box
// faded.
#pragma once

#include "link/ReplyMatch.h"

#include <functional>
#include <utility>

class CAwaitedValues
{
public:
    enum class Part { System, Program };

    // `changed` is told whenever what is awaited changes.
    explicit CAwaitedValues(std::function<void()> changed) : m_changed(std::move(changed)) {}

    bool IsAwaiting(Part part) const { return part == Part::System ? m_system : m_program; }
    // A link opened (its reads are queued next: both are awaited) or closed (nothing is).
    void OnLink(bool open) { Set(open, open); }
    // The values of `part` are known: they arrived, or nothing more will come.
    void OnKnown(Part part);
    // The head of the send queue ended. A read of the last system value or of the current program that was
    // refused or given up brings nothing more: the values on screen are the ones to step from.
    void OnHeadFinished(const HeadFinished& f);

private:
    void Set(bool system, bool program);

    std::function<void()> m_changed;
    bool m_system = false;
    bool m_program = false;
};
