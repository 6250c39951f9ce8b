/*
 * Passes incoming bytes through this line's own frame reader and collects the endpoint's replies
 * to each completed frame, in arrival order.
 */
#include "peer/PeerLine.h"

namespace peer {

std::vector<PeerChunk> CPeerLine::Feed(std::span<const std::uint8_t> bytes)
{
    const std::size_t badBefore = m_reader.BadFrames();
    const std::vector<PeerFrame> frames = m_reader.Feed(bytes);
    // Calls NoteBadFrame once per frame the reader dropped during this call.
    for (std::size_t n = m_reader.BadFrames(); n > badBefore; --n)
        m_endpoint.NoteBadFrame();
    std::vector<PeerChunk> out;
    for (const PeerFrame& frame : frames) {
        auto chunks = m_endpoint.Answer(frame);
        out.insert(out.end(), chunks.begin(), chunks.end());
    }
    return out;
}

} // namespace peer
