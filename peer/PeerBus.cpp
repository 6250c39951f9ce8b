/*
 * Hands each assembled request to every processor on the bus, in the order they were added, and
 * joins all their reply chunks into one list.
 */
#include "peer/PeerBus.h"

namespace peer {

CPeerCore& CPeerBus::Add(std::uint8_t deviceId)
{
    m_cores.push_back(std::make_unique<CPeerCore>(deviceId));
    return *m_cores.back();
}

std::vector<PeerChunk> CPeerBus::Answer(const PeerFrame& request)
{
    std::vector<PeerChunk> out;
    for (auto& core : m_cores) {
        auto chunks = core->Answer(request);
        out.insert(out.end(), chunks.begin(), chunks.end());
    }
    return out;
}

void CPeerBus::NoteBadFrame()
{
    for (auto& core : m_cores)
        core->NoteBadFrame();
}

} // namespace peer
