// In-process access to a simulated processor in 64-byte HID reports, for a fake USB backend: output
// reports carry frame bytes (zero fill after a frame is skipped), input reports carry the reply frames cut
// into consecutive 64-byte pieces, the last one zero-filled. Thread-safe: a USB worker may write and read
// while a test inspects the processor between exchanges.
//
// Piece faults do not apply here (a report is always 64 bytes); late replies become readable only once
// their delay has passed.
#pragma once

#include "peer/PeerCore.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace peer {

inline constexpr std::size_t kReportSize = 64;
using Report = std::array<std::uint8_t, kReportSize>;

class CPeerInProcess
{
public:
    explicit CPeerInProcess(IPeerEndpoint& endpoint) : m_line(endpoint) {}

    // The 64 data bytes of one output report (without the report ID).
    void WriteReport(std::span<const std::uint8_t> data);
    // The next input report that is due, if any.
    std::optional<Report> ReadReport();
    // Waits up to timeout for the next input report.
    std::optional<Report> WaitReport(std::chrono::milliseconds timeout);
    std::size_t PendingReports();

    // Runs f on the endpoint under the adapter's lock (for reading or changing the processor's state).
    template <typename F>
    auto WithEndpoint(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_line.Endpoint());
    }

private:
    struct Due
    {
        std::chrono::steady_clock::time_point at;
        Report report;
    };
    CPeerLine m_line;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Due> m_out;
};

} // namespace peer
