// One line into a simulated processor (a serial line, a TCP connection, a USB device): its own frame
// reassembly in front of the endpoint that answers. Lines never share a reader, so bytes that arrive on
// two lines at once, in any interleaving, stay two streams of frames.
#pragma once

#include "peer/PeerFrame.h"

#include <cstdint>
#include <span>
#include <vector>

namespace peer {

// Bytes to write, due delayMs after the request that caused them.
struct PeerChunk
{
    std::vector<std::uint8_t> bytes;
    int delayMs = 0;
    bool startsFrame = true; // false for the second and later pieces of a split reply
    bool endsLine = false;   // the line is closed as soon as these bytes are out (the processor hanging up)

    bool operator==(const PeerChunk&) const = default;
};

// Anything that answers assembled request frames: one processor, or several on one bus.
class IPeerEndpoint
{
public:
    virtual ~IPeerEndpoint() = default;
    virtual std::vector<PeerChunk> Answer(const PeerFrame& request) = 0;
    // A line dropped a damaged frame on its way here.
    virtual void NoteBadFrame() = 0;
};

class CPeerLine
{
public:
    explicit CPeerLine(IPeerEndpoint& endpoint) : m_endpoint(endpoint) {}

    // Returns the replies to the frames these bytes completed, in order.
    std::vector<PeerChunk> Feed(std::span<const std::uint8_t> bytes);
    IPeerEndpoint& Endpoint() const { return m_endpoint; }

private:
    IPeerEndpoint& m_endpoint;
    CPeerFrameReader m_reader;
};

} // namespace peer
