/*
 * Plays a processor on a serial line. Answer checks the addressing and the fault switches. Handle
 * and the two item handlers change the current program, presets, names or system values and build
 * a single reply frame. Deliver then encodes that frame into timed chunks. Counting faults in
 * m_faults run down with each reply they touch. Every check comes before any write, so a refused
 * request changes nothing.
 */
#include "peer/PeerCore.h"

#include <algorithm>
#include <stdexcept>

namespace peer {
namespace {

// Block byte values used in request headers; kItemSize is the width of one item slot in the input,
// effect and output blocks.
constexpr std::uint8_t kBlockInAB = 1;
constexpr std::uint8_t kBlockInC = 2;
constexpr std::uint8_t kBlockEffect = 3;
constexpr std::uint8_t kBlockOutput = 4;
constexpr std::uint8_t kBlockName = 5;
constexpr std::uint8_t kBlockSystem = 6;
constexpr std::uint8_t kItemName = 4;
constexpr std::uint8_t kParamDeviceId = 21;
constexpr std::size_t kItemSize = 8;

// Counts a fault down: true when it applies to this reply.
bool Take(int& counter)
{
    // 0 never fires, a negative counter fires every time without changing, and n > 0 fires n
    // times: from 2, calls return true, true, then false.
    if (counter == 0)
        return false;
    if (counter > 0)
        --counter;
    return true;
}

// Where a system parameter lives in the 40-byte record and how many bytes it has.
struct SystemSlot
{
    std::size_t offset;
    std::size_t size;
};

// Parameters 7, 8 and 9 take three bytes each at 7, 10 and 13, 10 and 11 take eight, and 4 sits at
// 16; any other p is one byte at offset p.
SystemSlot SlotOf(int p)
{
    switch (p) {
    case 4: return {16, 1};
    case 7: return {7, 3};
    case 8: return {10, 3};
    case 9: return {13, 3};
    case 10: return {26, 8};
    case 11: return {18, 8};
    default: return {static_cast<std::size_t>(p), 1};
    }
}

bool IsReadOnly(int p) { return p == 1 || p == 2 || p == 10 || p == 11; }

PeerFrame ReplyHeader(const PeerFrame& request, std::uint8_t command)
{
    PeerFrame f;
    f.id = request.id;
    f.command = command;
    f.block = request.block;
    f.preset = request.preset;
    f.channel = request.channel;
    f.item = request.item;
    return f;
}

} // namespace

PeerFrame RefusalFor(const PeerFrame& request) { return ReplyHeader(request, CmdNak); }
PeerFrame AckFor(const PeerFrame& request) { return ReplyHeader(request, CmdAck); }

CPeerCore::CPeerCore(std::uint8_t deviceId)
        : m_id(deviceId), m_current(FactoryProgram(0, "Program")), m_system(FactorySystemValues()),
          m_levels(FactoryLevels())
{
    // Presets 1-10 are User.1 to User.10 and 11-20 System.1 to System.10; the current program
    // starts as factory program 0.
    for (int n = 1; n <= kStoredPresets; ++n) {
        const std::string name = (n <= 10 ? "User." + std::to_string(n) : "System." + std::to_string(n - 10));
        m_presets[static_cast<std::size_t>(n - 1)] = FactoryProgram(n, name);
    }
    for (int n = 0; n < kEffectPresets; ++n)
        m_effectPresets[static_cast<std::size_t>(n)] = FactoryEffectPreset(n);
}

const Image& CPeerCore::Preset(int n) const
{
    if (n < 1 || n > kStoredPresets)
        throw std::out_of_range("stored preset number");
    return m_presets[static_cast<std::size_t>(n - 1)];
}

void CPeerCore::SetPreset(int n, const Image& image)
{
    if (n < 1 || n > kStoredPresets)
        throw std::out_of_range("stored preset number");
    m_presets[static_cast<std::size_t>(n - 1)] = image;
}

const EffectBlock& CPeerCore::EffectPreset(int n) const { return m_effectPresets.at(static_cast<std::size_t>(n)); }

void CPeerCore::SetEffectPreset(int n, const EffectBlock& block)
{
    m_effectPresets.at(static_cast<std::size_t>(n)) = block;
}

std::uint8_t* CPeerCore::NameField(int n)
{
    // The pointer goes straight into the image, so writing through it changes that program's name.
    if (n == 0)
        return m_current.data() + kNameOffset;
    if (n < 1 || n > kStoredPresets)
        throw std::out_of_range("name number");
    return m_presets[static_cast<std::size_t>(n - 1)].data() + kNameOffset;
}

std::array<std::uint8_t, kNameSize> CPeerCore::NameBytes(int n) const
{
    const Image& img = n == 0 ? m_current : Preset(n);
    std::array<std::uint8_t, kNameSize> out{};
    std::copy_n(img.begin() + kNameOffset, kNameSize, out.begin());
    return out;
}

std::string CPeerCore::Name(int n) const
{
    const auto bytes = NameBytes(n);
    // The text stops at the first zero byte; a name with no zero keeps all 16 bytes.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

void CPeerCore::SetName(int n, std::string_view name) { SetNameField(NameField(n), name); }

bool CPeerCore::IsAddressed(const PeerFrame& request) const
{
    // The ID probe ignores the shared ID 0, so on a bus only the processor with that ID answers
    // it.
    if (request.command == CmdReadItem && request.block == kBlockSystem && request.item == kParamDeviceId)
        return request.id == m_id;
    return request.id == m_id || request.id == 0;
}

std::vector<PeerChunk> CPeerCore::Answer(const PeerFrame& request)
{
    // Recorded before the addressing check, so Received also lists frames meant for other
    // processors.
    m_received.push_back(request);
    if (!IsAddressed(request))
        return {};
    if (Take(m_faults.refuse))
        return Deliver(RefusalFor(request));
    // Only the last chunk is marked, so the line closes after the whole refusal even when it goes
    // out in pieces.
    if (m_faults.refuseAndHangUp != 0 && request.command == m_faults.refuseAndHangUp) {
        std::vector<PeerChunk> out = Deliver(RefusalFor(request));
        if (!out.empty())
            out.back().endsLine = true;
        return out;
    }
    return Deliver(Handle(request));
}

std::vector<PeerChunk> CPeerCore::Deliver(PeerFrame reply)
{
    // Handle has already acted on the request, so a silent reply still leaves its change in place.
    if (Take(m_faults.silent))
        return {};
    std::vector<std::uint8_t> bytes = EncodeFrame(reply);
    if (Take(m_faults.badCheck))
        bytes[bytes.size() - 2] ^= 0xFF;
    // With duplicateOf set, replies of other commands never reach Take, so they leave the
    // duplicate count unspent.
    const bool counts = m_faults.duplicateOf == 0 || reply.command == m_faults.duplicateOf;
    const int copies = counts && Take(m_faults.duplicate) ? 2 : 1;
    const int late = m_faults.promptOf != 0 && reply.command == m_faults.promptOf ? 0 : m_faults.lateMs;
    std::vector<PeerChunk> out;
    for (int c = 0; c < copies; ++c) {
        const std::size_t piece = m_faults.pieceSize == 0 ? bytes.size() : m_faults.pieceSize;
        for (std::size_t pos = 0; pos < bytes.size(); pos += piece) {
            PeerChunk chunk;
            chunk.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                               bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), pos + piece)));
            // Delay is lateness, plus duplicateGapMs per earlier copy, plus pieceGapMs per chunk
            // already made. A 20-byte reply with pieceSize 8, two copies, lateMs 10, pieceGapMs 5
            // and duplicateGapMs 100 gives 10, 15, 20, 125, 130, 135.
            chunk.delayMs = late + m_faults.duplicateGapMs * c + m_faults.pieceGapMs * static_cast<int>(out.size());
            chunk.startsFrame = pos == 0;
            out.push_back(std::move(chunk));
        }
    }
    return out;
}

PeerFrame CPeerCore::Handle(const PeerFrame& rq)
{
    const auto refuse = [&] { return RefusalFor(rq); };
    const auto ack = [&] { return AckFor(rq); };
    const auto withPayload = [&](std::uint8_t command, const std::uint8_t* data, std::size_t n) {
        PeerFrame f = ReplyHeader(rq, command);
        f.payload.assign(data, data + n);
        return f;
    };

    switch (rq.command) {
    case CmdWriteItem: return HandleWriteItem(rq);
    case CmdReadItem: return HandleReadItem(rq);
    case CmdWriteBlock:
        // A whole output block replaces channel 0-7's bytes only when the payload is exactly
        // kOutBlockSize long.
        if (rq.block != kBlockOutput || rq.channel > 7 || rq.payload.size() != kOutBlockSize)
            return refuse();
        std::copy(rq.payload.begin(), rq.payload.end(),
                  m_current.begin() + static_cast<std::ptrdiff_t>(OutBlockOffset(rq.channel)));
        return ack();
    case CmdEffectPreset: {
        if (rq.block != kBlockEffect || rq.preset >= kEffectPresets)
            return refuse();
        const EffectBlock& e = m_effectPresets[rq.preset];
        std::copy(e.begin(), e.end(), m_current.begin() + kEffectOffset);
        // The four everyday presets also put input C's effect into their mode.
        if (const int mode = EffectPresetMode(rq.preset); mode != 0)
            std::fill_n(m_current.begin() + static_cast<std::ptrdiff_t>(InBlockOffset(2) + kInEffectModeOffset),
                        kInEffectModeBytes, static_cast<std::uint8_t>(mode));
        return withPayload(CmdEffectPreset, e.data(), e.size());
    }
    case CmdSavePreset:
        if (rq.preset < 1 || rq.preset > kStoredPresets)
            return refuse();
        // Only the first kImageDataSize bytes are copied, so the stored preset keeps its own name.
        std::copy_n(m_current.begin(), kImageDataSize, m_presets[rq.preset - 1u].begin());
        return ack();
    case CmdRecallPreset:
        if (rq.preset < 1 || rq.preset > kStoredPresets)
            return refuse();
        // Recall copies the whole image, name included; the reply carries m_imageReplyLength bytes
        // of it.
        m_current = m_presets[rq.preset - 1u];
        return withPayload(CmdRecallPreset, m_current.data(), m_imageReplyLength);
    case CmdWritePreset: {
        if (rq.preset > kStoredPresets || rq.payload.size() != kImageDataSize)
            return refuse();
        // Preset 0 is the current program; the payload is exactly kImageDataSize, so the name
        // after it stays.
        Image& target = rq.preset == 0 ? m_current : m_presets[rq.preset - 1u];
        std::copy(rq.payload.begin(), rq.payload.end(), target.begin());
        return ack();
    }
    case CmdReadPreset: {
        if (rq.preset > kStoredPresets)
            return refuse();
        const Image& source = rq.preset == 0 ? m_current : m_presets[rq.preset - 1u];
        return withPayload(CmdReadPreset, source.data(), m_imageReplyLength);
    }
    case CmdReadLevels: return withPayload(CmdReadLevels, m_levels.data(), m_levels.size());
    default: return refuse();
    }
}

PeerFrame CPeerCore::HandleWriteItem(const PeerFrame& rq)
{
    const PeerFrame refuse = RefusalFor(rq);
    const PeerFrame ack = AckFor(rq);
    const std::size_t n = rq.payload.size();
    std::uint8_t* target = nullptr;
    switch (rq.block) {
    case kBlockInAB:
    case kBlockInC: {
        // Block 1 holds inputs A and B on channels 0-1; block 2 is input C on channel 0. Items
        // 0-18 take 8-byte slots, so item 3 of input B starts at InBlockOffset(1) + 24.
        const int input = rq.block == kBlockInC ? 2 : rq.channel;
        if ((rq.block == kBlockInAB && rq.channel > 1) || (rq.block == kBlockInC && rq.channel != 0) || rq.item > 18)
            return refuse;
        target = m_current.data() + InBlockOffset(input) + kItemSize * rq.item;
        break;
    }
    case kBlockEffect:
        // Effect items 19-24 map to slots 0-5, so item 21 lands 16 bytes into the effect block.
        if (rq.channel != 0 || rq.item < 19 || rq.item > 24)
            return refuse;
        target = m_current.data() + kEffectOffset + kItemSize * (rq.item - 19u);
        break;
    case kBlockOutput:
        if (rq.channel > 7 || rq.item > 10)
            return refuse;
        target = m_current.data() + OutBlockOffset(rq.channel) + kItemSize * rq.item;
        break;
    case kBlockName:
        if (rq.item != kItemName || rq.preset > kStoredPresets || n != kNameSize)
            return refuse;
        std::copy(rq.payload.begin(), rq.payload.end(), NameField(rq.preset));
        return ack;
    case kBlockSystem: {
        const int p = rq.item;
        if (p == kParamDeviceId) {
            // The new ID applies from the next request onward.
            if (n != 1 || rq.payload[0] < 1 || rq.payload[0] > 250)
                return refuse;
            m_id = rq.payload[0]; // the acknowledgement still carries the ID it was sent to
            return ack;
        }
        // Bytes past the slot's size are ignored: p 7 sent with four bytes stores three.
        if (p >= static_cast<int>(kSystemSize) || IsReadOnly(p) || n == 0)
            return refuse;
        const SystemSlot slot = SlotOf(p);
        if (n < slot.size)
            return refuse;
        std::copy_n(rq.payload.begin(), slot.size, m_system.begin() + static_cast<std::ptrdiff_t>(slot.offset));
        return ack;
    }
    default: return refuse;
    }
    // Only item writes in blocks 1-4 reach here, each needing exactly 8 bytes.
    if (n != kItemSize)
        return refuse;
    std::copy(rq.payload.begin(), rq.payload.end(), target);
    return ack;
}

PeerFrame CPeerCore::HandleReadItem(const PeerFrame& rq)
{
    const PeerFrame refuse = RefusalFor(rq);
    PeerFrame f = ReplyHeader(rq, CmdReadItem);
    if (rq.block == kBlockName) {
        if (rq.item != kItemName || rq.preset > kStoredPresets)
            return refuse;
        const auto name = NameBytes(rq.preset);
        f.payload.assign(name.begin(), name.end());
        return f;
    }
    if (rq.block != kBlockSystem)
        return refuse;
    const int p = rq.item;
    if (p == kParamDeviceId) {
        f.payload = {m_id};
        return f;
    }
    // Read-only parameters are still served here; only numbers past the record are refused.
    if (p >= static_cast<int>(kSystemSize))
        return refuse;
    const SystemSlot slot = SlotOf(p);
    // The reply is always 8 bytes, the slot first and zeros after: p 4 gives its byte and seven
    // zeros.
    f.payload.assign(kItemSize, 0);
    std::copy_n(m_system.begin() + static_cast<std::ptrdiff_t>(slot.offset), slot.size, f.payload.begin());
    return f;
}

} // namespace peer
