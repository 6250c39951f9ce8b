#include "link/SendDataQueue.h"

#include <utility>

void CSendDataQueue::Append(std::unique_ptr<CSendData> record)
{
    if (!record)
        return;
    record->SetSerial(m_nextSerial++);
    m_records.push_back(std::move(record));
}

int CSendDataQueue::RemoveHead()
{
    if (m_records.empty())
        return 0;
    m_records.pop_front();
    return GetCount();
}
