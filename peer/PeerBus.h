// Several processors on one serial line: every request reaches every processor, and each answers what is
// addressed to it (an ID probe is answered only by the processor with that ID).
#pragma once

#include "peer/PeerCore.h"

#include <memory>
#include <vector>

namespace peer {

class CPeerBus : public IPeerEndpoint
{
public:
    // Adds a processor with the given device ID and returns it (owned by the bus).
    CPeerCore& Add(std::uint8_t deviceId);
    std::size_t Count() const { return m_cores.size(); }
    CPeerCore& At(std::size_t i) { return *m_cores.at(i); }

    // Bytes on the bus's own line (for direct use; the adapters keep a line each).
    std::vector<PeerChunk> Feed(std::span<const std::uint8_t> bytes) { return m_line.Feed(bytes); }
    std::vector<PeerChunk> Answer(const PeerFrame& request) override;
    // Every processor on the line saw the damaged frame.
    void NoteBadFrame() override;

private:
    std::vector<std::unique_ptr<CPeerCore>> m_cores;
    CPeerLine m_line{*this};
};

} // namespace peer
