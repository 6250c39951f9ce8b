// Fuzz target for the USB receiver: any bytes, handed over as 64-byte input reports, must stay inside the
// receive record and leave the receiver able to take the next frame.
#include "link/Command.h"
#include "link/UsbReceive.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"

#include <chrono>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearUsbReceive();
    CCommand cmd;
    cmd.SetUsbRefusalPause(std::chrono::milliseconds(0));
    cmd.AddCommand(MakeSendData({0, CMD_READ_LEVELS, 0, 0, 0, 0}, std::vector<BYTE>(8)));
    cmd.MarkHeadWritten();
    for (std::size_t at = 0; at < size; at += 64) {
        const int n = static_cast<int>(std::min<std::size_t>(64, size - at));
        cmd.OnUsbBytes(data + at, n);
        if (g_usbReceive.position > CCommand::kMaxFrameLength)
            std::abort();
    }
    // Whatever came before, a valid frame in fresh reports is taken once the receiver is looking again.
    if (!g_usbReceive.synced && g_usbReceive.position == 0) {
        const std::vector<BYTE> levels = BuildFrame({0, CMD_READ_LEVELS, 0, 0, 0, 0}, std::vector<BYTE>(11, 4));
        if (cmd.OnUsbBytes(levels.data(), static_cast<int>(levels.size())) != 1 || g_usbReceive.error ||
            cmd.GetLevels()[10] != 4)
            std::abort();
    }
    return 0;
}
