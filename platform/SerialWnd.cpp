/*
 * Binds a serial port to a receiving object: Open records the target, message and lParam before
 * opening the port, and OnEvent posts each event to that object.
 */
#include "platform/SerialWnd.h"

#include "platform/RegisteredMessage.h"

UINT CSerialWnd::DefaultComMsg()
{
    static const UINT id = RegisterWindowMessage(QStringLiteral("CSerialWnd_DefaultComMsg"));
    return id;
}

long CSerialWnd::Open(const QString& device, QObject* window, UINT message, LPARAM lParam, DWORD inQueue,
                      DWORD outQueue)
{
    m_window = window;
    m_message = message != 0 ? message : DefaultComMsg();
    m_lParam = lParam;
    return CSerial::Open(device, inQueue, outQueue);
}

long CSerialWnd::Close()
{
    // Cleared before the port closes, so any event raised while closing finds a null target, which
    // PostWinMessage ignores.
    m_window = nullptr;
    return CSerial::Close();
}

void CSerialWnd::OnEvent(unsigned events, long error)
{
    PostWinMessage(m_window.data(), m_message, MakeWParam(events, static_cast<unsigned>(error)), m_lParam);
}
