/*
 * Builds and checks processor frames. BuildFrame writes sync bytes, header, little-endian length,
 * payload, XOR check byte and end byte. RecheckFrame restores the check byte after header bytes
 * are edited. DeclaredFrameLength and FrameCloses let a receiver size an incoming frame and verify
 * it.
 */
#include "model/DeviceFrame.h"

#include "model/DeviceImage.h"

#include <stdexcept>

int g_nDeviceId = 0;

BYTE FrameChecksum(std::span<const BYTE> bytes)
{
    BYTE x = 0;
    for (const BYTE b : bytes)
        x ^= b;
    return x;
}

void RecheckFrame(std::vector<BYTE>& frame)
{
    // Anything shorter than 14 bytes is left untouched.
    if (frame.size() < static_cast<std::size_t>(kFrameOverhead))
        return;
    // The check byte sits just before the end byte, and its XOR covers every earlier byte,
    // including the sync bytes.
    const std::size_t check = frame.size() - 2;
    frame[check] = FrameChecksum(std::span<const BYTE>(frame.data(), check));
}

// Reads the length at offset 10, so at least 12 bytes must be readable. An 8-byte payload gives
// 22.
int DeclaredFrameLength(const BYTE* frame) { return GetU16(frame + kFrameOffLength) + kFrameOverhead; }

bool FrameCloses(std::span<const BYTE> body, BYTE check, BYTE end)
{
    return end == FRAME_END && check == FrameChecksum(body);
}

std::vector<BYTE> BuildFrame(const FrameHeader& header, std::span<const BYTE> payload)
{
    if (payload.size() > kFrameMaxPayload)
        throw std::length_error("frame payload too long");
    const auto n = payload.size();
    std::vector<BYTE> frame;
    frame.reserve(n + kFrameOverhead);
    frame.insert(frame.end(), kFrameSyncCount, FRAME_SYNC);
    frame.push_back(header.deviceId);
    // Byte 4 is always 0.
    frame.push_back(0);
    frame.push_back(header.command);
    frame.push_back(header.block);
    frame.push_back(header.preset);
    frame.push_back(header.channel);
    frame.push_back(header.item);
    frame.push_back(static_cast<BYTE>(n & 0xFF));
    frame.push_back(static_cast<BYTE>(n >> 8));
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The XOR runs over everything pushed so far, so it includes the sync bytes.
    frame.push_back(FrameChecksum(frame));
    frame.push_back(FRAME_END);
    return frame;
}

std::unique_ptr<CSendData> MakeSendData(const FrameHeader& header, std::span<const BYTE> payload)
{
    auto record = std::make_unique<CSendData>();
    record->SetData(BuildFrame(header, payload));
    return record;
}
