/*
 * Bridges 64-byte HID reports to a CPeerLine under one mutex. WriteReport feeds an output report
 * to the line and queues the replies as timed input reports. ReadReport and WaitReport hand those
 * reports out only once they are due. Each reply frame's bytes are cut into their own reports,
 * stamped with the delay of the frame's first chunk. The queue is kept in due-time order.
 */
#include "peer/PeerInProcess.h"

#include <algorithm>

namespace peer {

void CPeerInProcess::WriteReport(std::span<const std::uint8_t> data)
{
    {
        std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        // A reply's frames are cut into reports on their own; a late reply keeps its order behind earlier ones.
        std::vector<std::uint8_t> stream;
        int delay = 0;
        const auto flush = [&] {
            // A 150-byte stream becomes three reports of 64, 64 and 22 bytes; the rest of the last
            // one stays zero from Due's value-initialised report.
            for (std::size_t pos = 0; pos < stream.size(); pos += kReportSize) {
                Due d{now + std::chrono::milliseconds(delay), {}};
                std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(pos),
                            std::min(kReportSize, stream.size() - pos), d.report.begin());
                // Raising a report's time to the last queued one keeps m_out sorted, so readers
                // only need to look at the front.
                if (!m_out.empty() && d.at < m_out.back().at)
                    d.at = m_out.back().at;
                m_out.push_back(d);
            }
            stream.clear();
        };
        // Any bytes past the first 64 are ignored.
        for (const PeerChunk& chunk : m_line.Feed(data.first(std::min(data.size(), kReportSize)))) {
            // Pieces of one frame travel together; a chunk that starts a new frame starts a new report.
            if (chunk.startsFrame)
                flush();
            if (stream.empty())
                delay = chunk.delayMs;
            stream.insert(stream.end(), chunk.bytes.begin(), chunk.bytes.end());
        }
        flush();
    }
    // Notified after the lock is released, so a woken waiter can take the lock at once.
    m_cv.notify_all();
}

std::optional<Report> CPeerInProcess::ReadReport()
{
    std::lock_guard lock(m_mutex);
    if (m_out.empty() || m_out.front().at > std::chrono::steady_clock::now())
        return std::nullopt;
    Report r = m_out.front().report;
    m_out.pop_front();
    return r;
}

std::optional<Report> CPeerInProcess::WaitReport(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_out.empty() && m_out.front().at <= now) {
            Report r = m_out.front().report;
            m_out.pop_front();
            return r;
        }
        if (now >= deadline)
            return std::nullopt;
        // Wakes at the front report's due time or the deadline, whichever comes first; the loop
        // rechecks after spurious wakeups and newly added reports.
        const auto wakeAt = m_out.empty() ? deadline : std::min(deadline, m_out.front().at);
        m_cv.wait_until(lock, wakeAt);
    }
}

std::size_t CPeerInProcess::PendingReports()
{
    std::lock_guard lock(m_mutex);
    return m_out.size();
}

} // namespace peer
