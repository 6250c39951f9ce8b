/*
 * Builds and parses the peer's wire frames. EncodeFrame writes a 12-byte header (three sync bytes,
 * id, a zero byte, command, block, preset, channel, item, then the payload length low byte first),
 * the payload, an XOR check byte and an end byte. CPeerFrameReader::Feed adds each chunk to its
 * buffer, takes out every complete valid frame and keeps any unfinished tail for the next call, so
 * a frame may arrive split at any point.
 */
#include "peer/PeerFrame.h"

#include <algorithm>

namespace peer {

std::uint8_t XorOf(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (const std::uint8_t b : bytes)
        x ^= b;
    return x;
}

std::vector<std::uint8_t> EncodeFrame(const PeerFrame& f)
{
    const std::size_t n = f.payload.size();
    // The buffer is sized and zero-filled up front: a 3-byte payload gives 3 + 14 = 17 bytes, with
    // the check byte at 15 and the end byte at 16.
    std::vector<std::uint8_t> out(n + kFrameOverhead, 0);
    const std::uint8_t header[kHeaderSize] = {kSync,
                                              kSync,
                                              kSync,
                                              f.id,
                                              0,
                                              f.command,
                                              f.block,
                                              f.preset,
                                              f.channel,
                                              f.item,
                                              static_cast<std::uint8_t>(n & 0xFF),
                                              static_cast<std::uint8_t>((n >> 8) & 0xFF)};
    std::copy(std::begin(header), std::end(header), out.begin());
    std::copy(f.payload.begin(), f.payload.end(), out.begin() + kHeaderSize);
    // The check covers the header and payload, not itself or the end byte.
    out[n + kHeaderSize] = XorOf({out.data(), n + kHeaderSize});
    out[n + kHeaderSize + 1] = kEnd;
    return out;
}

std::vector<PeerFrame> CPeerFrameReader::Feed(std::span<const std::uint8_t> bytes)
{
    m_buf.insert(m_buf.end(), bytes.begin(), bytes.end());
    std::vector<PeerFrame> frames;
    std::size_t pos = 0;
    for (;;) {
        // Find the next three consecutive sync bytes.
        while (pos + 3 <= m_buf.size() && !(m_buf[pos] == kSync && m_buf[pos + 1] == kSync && m_buf[pos + 2] == kSync))
            ++pos;
        if (pos + 3 > m_buf.size()) {
            // Keep a trailing partial sync run; it may complete with the next chunk.
            while (pos < m_buf.size() && m_buf[pos] != kSync)
                ++pos;
            break;
        }
        // The sync run is found but the length bytes have not arrived, so the frame start stays
        // buffered.
        if (m_buf.size() - pos < kHeaderSize)
            break;
        // The length is little-endian in bytes 10 and 11: 0x04 then 0x01 gives 260.
        const std::size_t n = m_buf[pos + 10] | (std::size_t{m_buf[pos + 11]} << 8);
        // An impossible length is counted as bad, and stepping one byte lets a real sync run
        // inside it still be found.
        if (n > kMaxPayload) {
            ++m_bad;
            ++pos;
            continue;
        }
        const std::size_t total = n + kFrameOverhead;
        if (m_buf.size() - pos < total)
            break;
        const auto* f = m_buf.data() + pos;
        // The end byte sits at total-1 and the check byte at total-2, so the check is the XOR of
        // every byte before it.
        if (f[total - 1] != kEnd || f[total - 2] != XorOf({f, total - 2})) {
            ++m_bad;
            ++pos;
            continue;
        }
        PeerFrame frame;
        frame.id = f[3];
        frame.command = f[5];
        frame.block = f[6];
        frame.preset = f[7];
        frame.channel = f[8];
        frame.item = f[9];
        frame.payload.assign(f + kHeaderSize, f + kHeaderSize + n);
        frames.push_back(std::move(frame));
        pos += total;
    }
    // Only bytes before pos are dropped, so an unfinished frame or sync run stays for the next
    // Feed.
    m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(pos));
    return frames;
}

} // namespace peer
