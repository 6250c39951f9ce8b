#include "app/AwaitedValues.h"

#include "link/SystemReads.h"
#include "model/DeviceFrame.h"

void CAwaitedValues::OnHeadFinished(const HeadFinished& f)
{
    // An answer's own message tells of its values; a cleared queue went with its link, which OnLink tells.
    if (f.end == HeadEnd::Answered || f.end == HeadEnd::Cleared)
        return;
    const bool lastSystemRead = f.command == CMD_READ_ITEM && f.block == BLOCK_SYSTEM && f.item == kLastSystemRead;
    const bool programRead = f.command == CMD_READ_PRESET && f.preset == 0;
    if (lastSystemRead)
        OnKnown(Part::System);
    else if (programRead)
        OnKnown(Part::Program);
}

void CAwaitedValues::OnKnown(Part part)
{
    if (part == Part::System)
        Set(false, m_program);
    else
        Set(m_system, false);
}

void CAwaitedValues::Set(bool system, bool program)
{
    if (system == m_system && program == m_program)
        return;
    m_system = system;
    m_program = program;
    if (m_changed)
        m_changed();
}
