// A serial port that reports its events. QSerialPort notifies on the thread that opened the port, so
// events arrive there with no listener thread of our own.
#pragma once

#include "platform/Serial.h"

class CSerialEx : public CSerial
{
public:
    // Called on the port's thread for each event the mask lets through; error is 0 unless EEventError.
    // A lost device (a resource or read error on a line that hung up or failed) is reported once and leaves
    // the port closed; a read that merely found the line empty is no event.
    virtual void OnEvent(unsigned events, long error) = 0;

protected:
    void OnOpened() override;

private:
    void Notify(unsigned events, long error);
};
