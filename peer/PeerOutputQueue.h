// Writes a simulated processor's reply chunks to a byte sink at their due time, in order, optionally paced
// to a serial line's byte rate (a pseudo-terminal takes bytes at any speed).
#pragma once

#include "peer/PeerCore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace peer {

class CPeerOutputQueue : public QObject
{
    Q_OBJECT
public:
    // The sink returns how many bytes it took (0 when it cannot take any now, negative on error).
    using Sink = std::function<long long(const std::uint8_t* data, std::size_t n)>;

    // hangUp closes the line once a chunk that ends it is out; nothing queued behind it goes out.
    explicit CPeerOutputQueue(Sink sink, QObject* parent = nullptr, std::function<void()> hangUp = {});

    // Bytes per second, 0 for no pacing. 57600 baud with 8N1 framing carries 5,760 bytes per second.
    void SetByteRate(int bytesPerSecond) { m_rate = bytesPerSecond; }
    void Enqueue(const std::vector<PeerChunk>& chunks);
    bool IsIdle() const { return m_queue.empty(); }
    void Clear() { m_queue.clear(); }

private:
    void Pump();

    struct Item
    {
        qint64 dueMs;
        std::vector<std::uint8_t> bytes;
        std::size_t sent = 0;
        bool endsLine = false;
    };
    Sink m_sink;
    std::function<void()> m_hangUp;
    int m_rate = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::deque<Item> m_queue;
    double m_nextFreeMs = 0; // earliest time the paced line takes the next byte
};

} // namespace peer
