// The frame the USB worker is sending and how it is cut into output reports: report ID 0, then 64 frame
// bytes per report, the last report zero-filled after the frame's end.
#pragma once

#include "model/DataDefine.h"
#include "model/SendData.h"

#include <array>
#include <cstddef>
#include <vector>

inline constexpr std::size_t kUsbReportSize = 65; // report ID + 64 frame bytes
inline constexpr std::size_t kUsbChunkSize = 64;
using UsbReport = std::array<BYTE, kUsbReportSize>;

// A copy of the head frame, taken on the user-interface thread and handed to the worker.
struct UsbFrame
{
    std::vector<BYTE> bytes;
    bool longWait = false;  // queued by an explicit request, or the last frame of a read batch
    bool lastWrite = false; // the last frame of a write batch
};

// The worker's send state for one frame. A new frame starts with everything zero.
struct UsbFrameRecord
{
    UsbFrame frame;
    int reopenCount = 0;
    std::size_t chunkPosition = 0;
    bool lastChunk = false;
    int readErrorCount = 0;
};

// The head frame as the worker sends it.
UsbFrame PrepareUsbFrame(const CSendData& head);

// Fills report with the next piece of the record's frame (report ID 0) and moves the chunk position on;
// sets lastChunk with the report that carries the frame's end. The frame's length is its length field
// plus 14, never more than the bytes it has.
void NextUsbReport(UsbFrameRecord& record, UsbReport& report);

// How many reports a frame of this many bytes takes (at least one).
std::size_t UsbReportCount(std::size_t frameLength);
