#include "link/Command.h"

#include <utility>

void CCommand::AddCommand(std::unique_ptr<CSendData> record)
{
    m_sendQueue.Append(std::move(record));
}

int CCommand::GetCount() const
{
    return m_sendQueue.GetCount();
}

CSendData* CCommand::GetHead() const
{
    return m_sendQueue.GetHead();
}

int CCommand::RemoveHead()
{
    if (GetHead())
        FinishHead(HeadEnd::Dropped);
    return GetCount();
}

void CCommand::ClearQueue()
{
    if (GetHead())
        FinishHead(HeadEnd::Cleared, true);
}
