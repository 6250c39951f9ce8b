#include "peer/PeerBus.h"

namespace peer {

CPeerCore& CPeerBus::Add(std::uint8_t deviceId)
{
    m_cores.push_back(std::make_unique<CPeerCore>(deviceId));
    return *m_cores.back();
}

std::vector<PeerChunk> CPeerBus::Feed(std::span<const std::uint8_t> bytes)
{
    std::vector<PeerChunk> out;
    for (const PeerFrame& frame : m_reader.Feed(bytes))
        for (auto& core : m_cores) {
            auto chunks = core->Answer(frame);
            out.insert(out.end(), chunks.begin(), chunks.end());
        }
    return out;
}

} // namespace peer
