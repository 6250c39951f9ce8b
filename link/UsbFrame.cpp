/*
 * Copies queued command frames for the USB worker and cuts them into 65-byte output reports. Each
 * report holds ID 0 and up to 64 frame bytes. NextUsbReport advances the record's chunk position
 * until it sets lastChunk.
 */
#include "link/UsbFrame.h"

#include "model/DeviceFrame.h"

#include <algorithm>

UsbFrame PrepareUsbFrame(const CSendData& head)
{
    UsbFrame f;
    f.bytes = head.GetFrame();
    // A read batch's last frame gets the long reply wait too.
    f.longWait = head.IsLongWait() || head.IsLastRead();
    f.lastWrite = head.IsLastWrite();
    return f;
}

namespace {

std::size_t FrameLength(const std::vector<BYTE>& frame)
{
    // Too short to hold a length field, so the whole buffer counts.
    if (frame.size() < static_cast<std::size_t>(kFrameOverhead))
        return frame.size();
    const auto declared = static_cast<std::size_t>(DeclaredFrameLength(frame.data()));
    return std::min(declared, frame.size());
}

} // namespace

void NextUsbReport(UsbFrameRecord& record, UsbReport& report)
{
    report.fill(0);
    const auto& bytes = record.frame.bytes;
    const std::size_t length = FrameLength(bytes);
    const std::size_t pos = std::min(record.chunkPosition, length);
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    // Strict less-than: a 128-byte frame sends bytes 0–63, then 64–127 marked last.
    if (pos + kUsbChunkSize < length) {
        std::copy_n(from, kUsbChunkSize, report.begin() + 1);
        record.chunkPosition = pos + kUsbChunkSize;
    } else {
        std::copy(from, bytes.begin() + static_cast<std::ptrdiff_t>(length), report.begin() + 1);
        record.lastChunk = true;
    }
}

std::size_t UsbReportCount(std::size_t frameLength)
{
    // An empty frame still takes one report; 130 bytes take three.
    return frameLength == 0 ? 1 : (frameLength + kUsbChunkSize - 1) / kUsbChunkSize;
}
