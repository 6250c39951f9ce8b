/*
 * Numbers the outgoing frames and queues them. Kept places hold back everything appended after
 * them until ReleaseHeld fills each place in order.
 */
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
    // A waiting record takes its serial when it is asked, not when it joins, so serials follow the
    // order of asking.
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

void CSendDataQueue::ReleaseHeld(const Fill& fill, const std::function<void(const CSendData&)>& seen)
{
    // Records already queued are all shown first, since they stand ahead of every place.
    for (const auto& record : m_records)
        seen(*record);
    while (!m_waiting.empty()) {
        Waiting& w = m_waiting.front();
        if (w.record) {
            seen(*w.record);
            m_records.push_back(std::move(w.record));
        } else {
            // Filled frames are numbered as they join. Say a place is kept at 5 and a record asked
            // at 6 waits behind it; if fill returns two frames when the next serial is 7, they
            // become 7 and 8 and are queued ahead of record 6.
            std::optional<Frames> frames = fill(w.place);
            // Returning without popping leaves this place and everything behind it waiting.
            // Records moved before it stay in the queue.
            if (!frames)
                return;
            for (auto& frame : *frames)
                AppendNow(std::move(frame));
        }
        m_waiting.pop_front();
    }
}

int CSendDataQueue::RemoveHead()
{
    if (m_records.empty())
        return 0;
    // The count returned is that of the queue itself; waiting records are not included.
    m_records.pop_front();
    return GetCount();
}
