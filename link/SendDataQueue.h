// The outgoing frames in send order; the head is the frame on the wire awaiting its reply.
#pragma once

#include "model/SendData.h"

#include <cstdint>
#include <deque>
#include <memory>

class CSendDataQueue
{
public:
    // Appends at the tail, numbers it and takes ownership; a null record is ignored.
    void Append(std::unique_ptr<CSendData> record);
    // The number the next record appended will get: every record queued so far has a smaller one.
    std::uint64_t NextSerial() const { return m_nextSerial; }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Valid until the head is removed; null when empty.
    CSendData* GetHead() const { return m_records.empty() ? nullptr : m_records.front().get(); }
    // Frees the head; returns how many records are left (0 on an empty queue).
    int RemoveHead();
    void Clear() { m_records.clear(); }
    // Frees every record for which `drop` holds; returns how many went.
    template <class Pred>
    int RemoveIf(Pred drop)
    {
        return static_cast<int>(std::erase_if(m_records, [&](const auto& record) { return drop(*record); }));
    }
    // Every queued record, head first.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (auto& record : m_records)
            visit(*record);
    }
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& record : m_records)
            visit(static_cast<const CSendData&>(*record));
    }

private:
    std::deque<std::unique_ptr<CSendData>> m_records;
    std::uint64_t m_nextSerial = 1;
};
