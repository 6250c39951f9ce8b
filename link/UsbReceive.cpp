#include "link/UsbReceive.h"

UsbReceiveRecord g_usbReceive;

void ClearUsbReceive()
{
    g_usbReceive = UsbReceiveRecord{};
}
