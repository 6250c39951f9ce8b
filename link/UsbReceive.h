// The USB link's receive record: the reply frame being assembled from input reports.
#pragma once

#include "model/DataDefine.h"

#include <array>
#include <cstdint>

struct UsbReceiveRecord
{
    std::array<BYTE, 1512> frame{};
    BYTE check = 0;
    BYTE end = 0;
    std::uint16_t position = 0;
    bool synced = false;
    bool error = false; // the last completed frame was bad or refused
};

extern UsbReceiveRecord g_usbReceive;

// Whether the frame completed in the record is whole and sound: a length a reply can have, its check byte
// and its end byte.
bool UsbFrameIsSound(const UsbReceiveRecord& r);

// Zeroes the whole record, error flag included.
void ClearUsbReceive();
