// The frame every link exchanges with the processor, in both directions:
//   5A 5A 5A | device ID | 0 | command | block | preset | channel | item | length (16-bit LE) |
//   payload | XOR of all preceding bytes | AA
#pragma once

#include "model/DataDefine.h"
#include "model/SendData.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

inline constexpr BYTE FRAME_SYNC = 0x5A;
inline constexpr BYTE FRAME_END = 0xAA;
inline constexpr int kFrameSyncCount = 3;
inline constexpr int kFrameHeaderSize = 12;
inline constexpr int kFrameOverhead = 14; // header, check byte and end byte
inline constexpr std::size_t kFrameMaxPayload = 0xFFFF;

// Header offsets.
inline constexpr int kFrameOffDeviceId = 3;
inline constexpr int kFrameOffCommand = 5;
inline constexpr int kFrameOffBlock = 6;
inline constexpr int kFrameOffPreset = 7;
inline constexpr int kFrameOffChannel = 8;
inline constexpr int kFrameOffItem = 9;
inline constexpr int kFrameOffLength = 10;

enum : BYTE {
    CMD_WRITE_ITEM = 0xA1,
    CMD_READ_ITEM = 0xA2,
    CMD_WRITE_BLOCK = 0xA3,
    CMD_EFFECT_PRESET = 0xA4,
    CMD_SAVE_PRESET = 0xA5,
    CMD_RECALL_PRESET = 0xA6,
    CMD_WRITE_PRESET = 0xA7,
    CMD_READ_PRESET = 0xA8,
    CMD_READ_LEVELS = 0xA9,
    CMD_ACK = 0xAA,
    CMD_NAK = 0xAB,
};

enum : BYTE {
    BLOCK_PROGRAM = 0, // whole-program commands
    BLOCK_IN_AB = 1,
    BLOCK_IN_C = 2,
    BLOCK_EFFECT = 3,
    BLOCK_OUTPUT = 4,
    BLOCK_NAME = 5,
    BLOCK_SYSTEM = 6,
};

inline constexpr BYTE ITEM_NAME = 4;
inline constexpr BYTE ITEM_NONE = 0xFF;
inline constexpr BYTE ITEM_DEVICE_ID = 21; // block 6: carries its own device ID byte

// Items of the channel blocks: item i is the 8 bytes at 8i (the effect's at 8(i - 19)).
inline constexpr int kFrameItemSize = 8;
inline constexpr int kInputItemCount = 19;  // 0 name, 1 levels, 2 crossovers, 3-18 bands
inline constexpr int kFirstEffectItem = 19; // 19, 20 parameters, 21 crossovers, 22-24 bands
inline constexpr int kEffectItemCount = 6;
inline constexpr int kOutputItemCount = 11; // 0 name, 1 limiter/delay/gain, 2 crossovers, 3 mix, 4-10 bands

// Device ID of the link: the ID chosen in the Connect dialog on COM, 0 on USB and network links. Byte 3 of
// every frame except the device-ID frames, which carry their own.
extern int g_nDeviceId;

struct FrameHeader
{
    BYTE deviceId = 0;
    BYTE command = 0;
    BYTE block = 0;
    BYTE preset = 0;
    BYTE channel = 0;
    BYTE item = 0;
};

// XOR of the given bytes: the frame's check byte over everything before it.
BYTE FrameChecksum(std::span<const BYTE> bytes);

// Sets a complete frame's check byte again after bytes before it were changed.
void RecheckFrame(std::vector<BYTE>& frame);

// The whole length a frame's header declares: its length field plus kFrameOverhead.
int DeclaredFrameLength(const BYTE* frame);

// Whether a received frame closes as one must: check is the XOR of body (every byte before the check byte)
// and end is FRAME_END.
bool FrameCloses(std::span<const BYTE> body, BYTE check, BYTE end);

// The complete frame, payload.size() + 14 bytes. Throws std::length_error above 0xFFFF payload bytes.
std::vector<BYTE> BuildFrame(const FrameHeader& header, std::span<const BYTE> payload);

// The frame wrapped in a fresh record, ready for the send queue.
std::unique_ptr<CSendData> MakeSendData(const FrameHeader& header, std::span<const BYTE> payload);
