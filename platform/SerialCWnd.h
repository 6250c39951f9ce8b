// The link's serial port: opens a device path set up the one way the processor speaks
// (57600 baud, 8 data bits, no parity, 1 stop bit, no handshaking, every event reported to the window).
#pragma once

#include "platform/SerialWnd.h"

class CSerialCWnd : public CSerialWnd
{
public:
    // Closes a port that is open, opens the device and sets it up, then drops anything queued.
    // A port that opens but cannot be set up is closed again. Returns 0 on success, else the error.
    long OpenLink(const QString& device, QObject* window);
};
