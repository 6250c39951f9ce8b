// A serial port that posts each event to a window (any QObject) as a WinMessage on that object's thread:
// msg = the message given at open, or the registered "CSerialWnd_DefaultComMsg" when 0;
// wParam = event bits in the low word, error code in the high word; lParam = the value given at open.
#pragma once

#include "platform/SerialEx.h"
#include "platform/WinMessage.h"

#include <QPointer>

class CSerialWnd : public CSerialEx
{
public:
    // The id of the registered message "CSerialWnd_DefaultComMsg".
    static UINT DefaultComMsg();

    using CSerial::Open;
    long Open(const QString& device, QObject* window, UINT message = 0, LPARAM lParam = 0, DWORD inQueue = 0,
              DWORD outQueue = 0);
    long Close() override;

    void OnEvent(unsigned events, long error) override;

private:
    QPointer<QObject> m_window;
    UINT m_message = 0;
    LPARAM m_lParam = 0;
};
