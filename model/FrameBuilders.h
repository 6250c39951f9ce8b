// The builders of every frame the program sends. Each returns a new record holding one complete frame in its
// own buffer; queueing is left to the caller. A builder refuses (returns null) an argument outside its range
// rather than read past a table.
#pragma once

#include "model/DataDefine.h"
#include "model/DeviceFrame.h"
#include "model/SendData.h"

#include <memory>

class CAudio_Data;

inline constexpr int kSysParamLimit = 40; // system parameters address bytes of the 40-byte record

// 0xA1 write of one 8-byte item of a channel block, taken from the channel freshly encoded into the program's
// image. Block 1: channel 0 (input A) or 1 (input B), items 0-18; block 2: channel 2 (input C, framed as
// channel 0), items 0-18; block 3: channel 0, items 19-24; block 4: channel 0-7, items 0-10.
std::unique_ptr<CSendData> BuildItemFrame(CAudio_Data& data, int block, int channel, int item);
// The channel byte of an item frame for a channel of the program: input C's frames carry channel 0.
constexpr int FrameChannel(int block, int channel) { return block == BLOCK_IN_C ? 0 : channel; }

// 0xA1 write of a program name (block 5, preset 0-20; 0 is the current program) or of system parameter
// item (block 6, 0-39) from the system settings record.
std::unique_ptr<CSendData> BuildNameOrSystemFrame(int block, int item, int preset);

// Block 6, item 21. A probe (0xA2) carries the probed ID in byte 3; a set (0xA1) carries the processor's
// present ID (g_nDeviceId) in byte 3 and the new ID as its payload.
std::unique_ptr<CSendData> BuildDeviceIdFrame(BYTE id, bool probe);

// 0xA2 read of a program name (block 5, preset 0-20) or of a system parameter (block 6, item 0-39).
std::unique_ptr<CSendData> BuildReadFrame(BYTE block, BYTE item, BYTE preset);

// Commands 0xA3-0xA8:
//   0xA3 block 4, channel 0-7: the output's 88-byte block, freshly encoded;
//   0xA4 block 3, preset = effect preset;
//   0xA5 save and 0xA6 recall, preset 1-20;
//   0xA7 write preset 0-20: the stored image (0: the current program, re-encoded), without its name;
//   0xA8 read preset 0-20.
std::unique_ptr<CSendData> BuildCommandFrame(CAudio_Data& data, int command, int block, int preset, int channel,
                                             BYTE item);

// 0xA9 level request.
std::unique_ptr<CSendData> BuildIdleFrame();
