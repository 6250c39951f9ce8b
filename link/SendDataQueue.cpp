#include "link/SendDataQueue.h"

#include <utility>

void CSendDataQueue::Append(std::unique_ptr<CSendData> record)
{
    if (!record)
        return;
    if (!IsHolding()) {
        AppendNow(std::move(record));
        return;
    }
    record->SetSerial(m_nextSerial++);
    m_waiting.push_back({std::move(record), 0});
}

void CSendDataQueue::AppendNow(std::unique_ptr<CSendData> record)
{
    if (!record)
        return;
    record->SetSerial(m_nextSerial++);
    m_records.push_back(std::move(record));
}

CSendDataQueue::Place CSendDataQueue::Keep()
{
    // A place takes a number of its own, so that no frame shares it.
    const Place place = m_nextSerial++;
    m_waiting.push_back({nullptr, place});
    return place;
}

void CSendDataQueue::Release(const std::function<Frames(Place)>& fill,
                             const std::function<void(const CSendData&)>& seen)
{
    for (const auto& record : m_records)
        seen(*record);
    for (Waiting& w : std::exchange(m_waiting, {})) {
        if (w.record) {
            seen(*w.record);
            m_records.push_back(std::move(w.record));
            continue;
        }
        for (auto& frame : fill(w.place))
            AppendNow(std::move(frame));
    }
}

int CSendDataQueue::RemoveHead()
{
    if (m_records.empty())
        return 0;
    m_records.pop_front();
    return GetCount();
}
