/*
 * Queues reply chunks with due times and writes them through the sink from Pump, which runs on
 * each Enqueue and again when the single-shot timer fires. Due times never decrease, so chunks go
 * out in the order they were queued. With pacing, each chunk goes out in slices, and each slice
 * waits until m_nextFreeMs says the line is free. A sink error drops everything queued. A chunk
 * that ends the line clears what is behind it and calls hangUp.
 */
#include "peer/PeerOutputQueue.h"

#include <algorithm>
#include <cmath>

namespace peer {

namespace {
constexpr int kRetryMs = 5;      // sink full: try again shortly
constexpr int kPaceSliceMs = 10; // paced output goes out in slices of this much line time
} // namespace

CPeerOutputQueue::CPeerOutputQueue(Sink sink, QObject* parent, std::function<void()> hangUp)
        : QObject(parent), m_sink(std::move(sink)), m_hangUp(std::move(hangUp))
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CPeerOutputQueue::Pump);
}

void CPeerOutputQueue::Enqueue(const std::vector<PeerChunk>& chunks)
{
    const qint64 now = m_clock.elapsed();
    for (const PeerChunk& c : chunks) {
        qint64 due = now + c.delayMs;
        // Clamping to the last due time keeps the queue ordered, so Pump only ever needs the front
        // item.
        if (!m_queue.empty())
            due = std::max(due, m_queue.back().dueMs);
        m_queue.push_back({due, c.bytes, 0, c.endsLine});
    }
    Pump();
}

void CPeerOutputQueue::Pump()
{
    while (!m_queue.empty()) {
        Item& item = m_queue.front();
        const qint64 now = m_clock.elapsed();
        if (item.dueMs > now) {
            m_timer.start(static_cast<int>(item.dueMs - now));
            return;
        }
        std::size_t n = item.bytes.size() - item.sent;
        if (m_rate > 0) {
            if (m_nextFreeMs > static_cast<double>(now)) {
                m_timer.start(static_cast<int>(std::ceil(m_nextFreeMs - static_cast<double>(now))));
                return;
            }
            // At 5760 bytes per second a slice is 57 bytes; very low rates still send one byte per
            // slice.
            n = std::min<std::size_t>(n, std::max(1, m_rate * kPaceSliceMs / 1000));
        }
        // An empty chunk never reaches the sink and is popped straight away.
        const long long taken = n == 0 ? 0 : m_sink(item.bytes.data() + item.sent, n);
        if (taken < 0) { // the line is gone: nothing more can be delivered
            m_queue.clear();
            return;
        }
        if (m_rate > 0 && taken > 0)
            m_nextFreeMs =
                std::max(m_nextFreeMs, static_cast<double>(now)) + static_cast<double>(taken) * 1000.0 / m_rate;
        item.sent += static_cast<std::size_t>(taken);
        if (item.sent >= item.bytes.size()) {
            const bool endsLine = item.endsLine;
            m_queue.pop_front();
            if (endsLine && m_hangUp) {
                m_queue.clear();
                m_hangUp();
                return;
            }
            continue;
        }
        // The sink took nothing, so retry in 5 ms; a partial write that made progress loops again
        // at once.
        if (taken == 0) {
            m_timer.start(kRetryMs);
            return;
        }
    }
}

} // namespace peer
