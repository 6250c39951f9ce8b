#include "link/Command.h"
#include "model/DeviceFrame.h"

#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"

#include <algorithm>

int CCommand::ComReadSize(BYTE command)
{
    switch (command) {
    case CMD_EFFECT_PRESET: // answered with the 62-byte effect frame
        return 200;
    case CMD_RECALL_PRESET: // answered with a whole program
    case CMD_READ_PRESET: return 1200;
    default: return 50;
    }
}

bool CCommand::OpenComm(const QString& port, QObject* window)
{
    // OpenLink closes a port that is still open, and gives back one it could open but not set up: a port at
    // the wrong speed would only ever deliver garbage.
    if (m_serial.OpenLink(port, window) != 0) {
        MessageBox2(nullptr, "Unable to open COM-port!", "不能打开串口!", MbIcon::Stop);
        return false;
    }
    SetOwner(window);
    // Half a frame left from an earlier link must not be completed with bytes of this one.
    ResetReceiver();
    return true;
}

bool CCommand::CloseComm()
{
    if (!m_serial.IsOpen())
        return false;
    m_serial.Close();
    SetOwner(nullptr);
    return true;
}

int CCommand::SendHead(int)
{
    const CSendData* head = GetHead();
    if (!head)
        return 1;
    MarkHeadWritten();
    DWORD written = 0;
    // A failed or short write is not retried here: the pump writes the head again or gives up.
    m_serial.Write(head->GetData(), static_cast<std::size_t>(head->GetLength()), &written, 1000);
    return 1;
}

int CCommand::ReadComm()
{
    const CSendData* head = GetHead();
    if (!head)
        return 0;
    const int size = std::min(ComReadSize(head->GetCommand()), kBufferSize);
    // The port announces arrivals, not amounts: whatever is left after one read would otherwise wait for the
    // next byte to arrive, so keep reading while bytes are there (the first read may wait 50 ms for them).
    DWORD timeoutMs = 50;
    for (;;) {
        DWORD n = 0;
        if (m_serial.Read(m_raw.data(), static_cast<std::size_t>(size), &n, timeoutMs) != 0 || n == 0)
            break;
        // Also after the head was answered: a duplicate reply is taken now, while nothing it could be
        // mistaken for has been written yet.
        AssembleFrame(static_cast<int>(n));
        timeoutMs = 0;
    }
    return 1;
}

void CCommand::ResetReceive()
{
    ResetReceiver();
    m_frame.fill(0x20);
    m_raw.fill(0x20);
    if (g_nLinkType == kLinkCom && m_serial.IsOpen())
        m_serial.Purge();
}
