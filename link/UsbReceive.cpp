/*
 * Keeps the one shared reply record and tests whether a completed reply is whole.
 */
#include "link/UsbReceive.h"

#include "link/Command.h"
#include "model/DeviceFrame.h"

#include <span>

UsbReceiveRecord g_usbReceive;

void ClearUsbReceive() { g_usbReceive = UsbReceiveRecord{}; }

bool UsbFrameIsSound(const UsbReceiveRecord& r)
{
    const int length = DeclaredFrameLength(r.frame.data());
    // The check covers the declared length minus two bytes.
    return length <= CCommand::kMaxFrameLength &&
        FrameCloses(std::span<const BYTE>(r.frame.data(), static_cast<std::size_t>(length - 2)), r.check, r.end);
}
