// The simulated processor's own frame codec. It is kept apart from the program's builders and parser on
// purpose, so that the peer checks the program instead of agreeing with it by construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace peer {

inline constexpr std::uint8_t kSync = 0x5A;
inline constexpr std::uint8_t kEnd = 0xAA;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kFrameOverhead = 14; // header, check byte, end byte
// The largest payload either side sends is a whole program image.
inline constexpr std::size_t kMaxPayload = 1224;

enum Command : std::uint8_t {
    CmdWriteItem = 0xA1,
    CmdReadItem = 0xA2,
    CmdWriteBlock = 0xA3,
    CmdEffectPreset = 0xA4,
    CmdSavePreset = 0xA5,
    CmdRecallPreset = 0xA6,
    CmdWritePreset = 0xA7,
    CmdReadPreset = 0xA8,
    CmdReadLevels = 0xA9,
    CmdAck = 0xAA,
    CmdNak = 0xAB,
};

struct PeerFrame
{
    std::uint8_t id = 0;
    std::uint8_t command = 0;
    std::uint8_t block = 0;
    std::uint8_t preset = 0;
    std::uint8_t channel = 0;
    std::uint8_t item = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const PeerFrame&) const = default;
};

std::uint8_t XorOf(std::span<const std::uint8_t> bytes);

// Header, payload, XOR of everything before it, 0xAA.
std::vector<std::uint8_t> EncodeFrame(const PeerFrame& frame);

// Assembles frames from a byte stream in any chunking. A frame starts at three consecutive 0x5A bytes;
// anything between frames (USB zero fill, noise) is skipped. A frame with a bad check byte, a bad end
// byte or an impossible length is counted and dropped, and the search resumes one byte after its start,
// so a damaged frame cannot swallow the next one.
class CPeerFrameReader
{
public:
    // Returns the frames completed by these bytes, in order.
    std::vector<PeerFrame> Feed(std::span<const std::uint8_t> bytes);

    std::size_t BadFrames() const { return m_bad; }
    std::size_t Pending() const { return m_buf.size(); }
    void Reset() { m_buf.clear(); }

private:
    std::vector<std::uint8_t> m_buf;
    std::size_t m_bad = 0;
};

} // namespace peer
