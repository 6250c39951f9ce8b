// The outgoing frames in send order; the head is the frame on the wire awaiting its reply.
//
// A place can be kept in the order for frames that can only be built later (a save asked while the program it
// stores is still being read). From then on, whatever is appended waits behind that place, in the order it was
// asked, numbered as it was asked, until the waiting part is released into the queue in one go.
#pragma once

#include "model/SendData.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSendDataQueue
{
public:
    using Place = std::uint64_t;
    using Frames = std::vector<std::unique_ptr<CSendData>>;

    // Appends at the tail, numbers it and takes ownership; a null record is ignored. While a kept place
    // waits, the record waits behind it.
    void Append(std::unique_ptr<CSendData> record);
    // Appends to the queue itself, ahead of whatever waits.
    void AppendNow(std::unique_ptr<CSendData> record);
    // Keeps a place at the tail for frames given at ReleaseHeld; everything appended after it waits behind it.
    Place Keep();
    bool IsHolding() const { return !m_waiting.empty(); }
    // What waits joins the queue in its order, up to the first place that cannot be filled yet: `seen` is shown
    // every record ahead of each place, those queued already and each waiting one as it joins, and each kept
    // place takes the frames `fill` gives for it, numbered as they join (from NextSerial() at the moment fill is
    // called). A place for which fill gives nothing yet (nullopt) keeps waiting, and so does all behind it.
    // fill must not append.
    using Fill = std::function<std::optional<Frames>(Place)>;
    void ReleaseHeld(const Fill& fill, const std::function<void(const CSendData&)>& seen);

    // The number the next record appended will get: every record queued so far has a smaller one.
    std::uint64_t NextSerial() const { return m_nextSerial; }
    // The queue itself, without what waits.
    int GetCount() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Valid until the head is removed; null when empty.
    CSendData* GetHead() const { return m_records.empty() ? nullptr : m_records.front().get(); }
    // Frees the head; returns how many records are left (0 on an empty queue).
    int RemoveHead();
    // Everything, what waits and its places included.
    void Clear()
    {
        m_records.clear();
        m_waiting.clear();
    }
    // Frees every record for which `drop` holds, waiting ones included; returns how many went.
    template <class Pred>
    int RemoveIf(Pred drop)
    {
        const auto dropped = std::erase_if(m_records, [&](const auto& record) { return drop(*record); }) +
            std::erase_if(m_waiting, [&](const Waiting& w) { return w.record && drop(*w.record); });
        return static_cast<int>(dropped);
    }
    // Every record, head first, then those that wait.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (auto& record : m_records)
            visit(*record);
        for (auto& w : m_waiting)
            if (w.record)
                visit(*w.record);
    }
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& record : m_records)
            visit(static_cast<const CSendData&>(*record));
        for (const auto& w : m_waiting)
            if (w.record)
                visit(static_cast<const CSendData&>(*w.record));
    }

private:
    // A record asked behind a kept place, or (without a record) the place itself.
    struct Waiting
    {
        std::unique_ptr<CSendData> record;
        Place place = 0;
    };

    std::deque<std::unique_ptr<CSendData>> m_records;
    std::deque<Waiting> m_waiting;
    std::uint64_t m_nextSerial = 1;
};
