// The simulated processor: request frames in, reply bytes out, with the state a processor keeps (current
// program, stored presets, effect presets, system values, names, device ID) and switchable faults.
// Plain C++; the Qt adapters and the in-process adapter only move its bytes, each through a line of its own.
//
// Choices where the processor's behaviour is ours to define:
// - Addressing: a frame is answered when its ID byte is the peer's ID or 0 (USB and network links send 0).
//   The ID probe (0xA2 block 6 item 21) is answered only when its ID byte is the peer's ID.
// - Replies echo the request's ID, block, preset, channel and item bytes; an acknowledgement and a refusal
//   carry no payload (14 bytes).
// - Program images (0xA6, 0xA8) travel as their first 1,208 bytes, the name left out as in the 0xA7
//   request; SetImageReplyLength(1224) sends the name too.
// - A system value reply carries 8 bytes (the value first, zero-padded); the ID probe reply carries one.
// - 0xA5 copies the current program's bytes 0-1207 into the group, which keeps its own name; 0xA6 makes the
//   whole group, name included, the current program. 0xA7 writes bytes 0-1207, the name stays.
// - Effect presets 0-30 cover every preset byte the program's effect-preset buttons send (22, 24, 26, 28 and
//   25-30); selecting one also makes it the current program's effect block.
// - Refused (0xAB): unknown commands and blocks, items and presets outside their ranges, payloads of the
//   wrong size, writes of the read-only device values 1, 2, 10 and 11, a new device ID outside 1-250.
//   Nothing in the state changes on a refusal.
#pragma once

#include "peer/PeerFrame.h"
#include "peer/PeerImage.h"
#include "peer/PeerLine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace peer {

// Fault counters: 0 off, -1 for every reply, n > 0 for the next n replies (then off).
struct PeerFaults
{
    int silent = 0;               // the request is taken (and acted on) but nothing is answered
    int refuse = 0;               // answered with 0xAB, the request is not acted on
    int badCheck = 0;             // the reply's check byte is wrong
    int duplicate = 0;            // the reply is sent twice
    std::uint8_t duplicateOf = 0; // only replies with this command count for `duplicate` (0: every reply)
    int duplicateGapMs = 0;       // the second copy comes this long after the first
    std::size_t pieceSize = 0;    // replies go out in pieces of this many bytes (0: whole)
    int pieceGapMs = 0;           // delay between pieces
    int lateMs = 0;               // delay before a reply
    std::uint8_t promptOf = 0;    // replies with this command come without that delay (0: none)
    // Not a counter: a request with this command (0: none) is refused and the line is closed right behind the
    // refusal, in the same write (the processor refusing and hanging up at once).
    std::uint8_t refuseAndHangUp = 0;
};

class CPeerCore : public IPeerEndpoint
{
public:
    explicit CPeerCore(std::uint8_t deviceId = 1);
    // Its own line refers to it.
    CPeerCore(const CPeerCore&) = delete;
    CPeerCore& operator=(const CPeerCore&) = delete;

    // Bytes on the core's own line (for direct use; the adapters keep a line each).
    std::vector<PeerChunk> Feed(std::span<const std::uint8_t> bytes) { return m_line.Feed(bytes); }
    // Answers one request that a line assembled (the bus hands frames to each core).
    std::vector<PeerChunk> Answer(const PeerFrame& request) override;
    void NoteBadFrame() override { ++m_badFrames; }
    // Whether this core takes a frame with the given ID byte (see the addressing choice above).
    bool IsAddressed(const PeerFrame& request) const;

    // State, for tests and adapters.
    std::uint8_t DeviceId() const { return m_id; }
    void SetDeviceId(std::uint8_t id) { m_id = id; }
    const Image& Current() const { return m_current; }
    void SetCurrent(const Image& image) { m_current = image; }
    const Image& Preset(int n) const; // stored preset n, 1-20
    void SetPreset(int n, const Image& image);
    const EffectBlock& EffectPreset(int n) const; // 0-30
    void SetEffectPreset(int n, const EffectBlock& block);
    const SystemValues& System() const { return m_system; }
    void SetSystem(const SystemValues& values) { m_system = values; }
    const Levels& LevelBytes() const { return m_levels; }
    void SetLevels(const Levels& levels) { m_levels = levels; }
    // Name 0 is the current program's, 1-20 those of the stored presets: the 16 raw bytes and as text.
    std::array<std::uint8_t, kNameSize> NameBytes(int n) const;
    std::string Name(int n) const;
    void SetName(int n, std::string_view name);
    void SetImageReplyLength(std::size_t n) { m_imageReplyLength = n == kImageSize ? kImageSize : kImageDataSize; }

    PeerFaults& Faults() { return m_faults; }

    // Every valid frame received (addressed to this peer or not), and the count of damaged ones, over all
    // the lines that reach it.
    const std::vector<PeerFrame>& Received() const { return m_received; }
    void ClearReceived() { m_received.clear(); }
    std::size_t BadFrames() const { return m_badFrames; }

private:
    // The reply to an addressed request: its answer, an acknowledgement or a refusal.
    PeerFrame Handle(const PeerFrame& request);
    PeerFrame HandleWriteItem(const PeerFrame& request);
    PeerFrame HandleReadItem(const PeerFrame& request);
    std::uint8_t* NameField(int n);
    std::vector<PeerChunk> Deliver(PeerFrame reply);

    std::uint8_t m_id;
    Image m_current;
    std::array<Image, kStoredPresets> m_presets;
    std::array<EffectBlock, kEffectPresets> m_effectPresets;
    SystemValues m_system;
    Levels m_levels;
    std::size_t m_imageReplyLength = kImageDataSize;
    PeerFaults m_faults;
    CPeerLine m_line{*this};
    std::vector<PeerFrame> m_received;
    std::size_t m_badFrames = 0;
};

// Refusal frame for a request: same header bytes, command 0xAB, no payload.
PeerFrame RefusalFor(const PeerFrame& request);
PeerFrame AckFor(const PeerFrame& request);

} // namespace peer
