#include "link/UsbLink.h"

#include "link/Command.h"
#include "link/LinkControl.h"
#include "link/UsbReceive.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "platform/SendLock.h"

namespace {

// A completed frame the parser turned down: true when it was whole and sound, so a refusal.
bool IsRefusal(const UsbReceiveRecord& r) { return r.frame[kFrameOffCommand] == CMD_NAK && UsbFrameIsSound(r); }

} // namespace

CUsbLink::CUsbLink(CLinkControl& control, CCommand& command, CHidBackend& backend)
        : m_control(control), m_command(command), m_port(this, *this, backend)
{
    // The worker sits out the pause after a refusal; the parser must not block this thread for it.
    m_command.SetUsbRefusalPause(std::chrono::milliseconds(0));
    m_control.SetUsbPort(this);
}

CUsbLink::~CUsbLink()
{
    m_control.SetUsbPort(nullptr);
    m_port.Shutdown();
}

bool CUsbLink::Open()
{
    ClearUsbReceive();
    m_open = m_port.Open();
    return m_open;
}

void CUsbLink::Close()
{
    m_port.Close();
    ClearUsbReceive();
    m_open = false;
}

std::optional<UsbFrame> CUsbLink::UsbPoll()
{
    const std::lock_guard guard(g_csSend);
    if (!m_open)
        return std::nullopt;
    if (m_command.GetCount() == 0)
        m_command.AddPumpFrame(m_control.Gate().NextChangeFrame());
    CSendData* head = m_command.GetHead();
    if (!head)
        return std::nullopt;
    // From here on a reply may end it.
    head->SetPending(false);
    m_command.MarkHeadWritten();
    return PrepareUsbFrame(*head);
}

UsbIntake CUsbLink::OnUsbBytes(std::span<const BYTE> data)
{
    if (m_command.OnUsbBytes(data.data(), static_cast<int>(data.size())) == 0)
        return UsbIntake::NeedMore;
    if (g_usbReceive.error)
        return IsRefusal(g_usbReceive) ? UsbIntake::Refused : UsbIntake::Bad;
    // A sound frame is stored all the same, but only one that ended the frame written lets the worker move
    // on: a late or duplicate reply taken for an answer would leave the link one reply behind for good.
    return m_command.WrittenHeadWaits() ? UsbIntake::Unanswered : UsbIntake::Accepted;
}

void CUsbLink::ResetUsbReceive() { ClearUsbReceive(); }

bool CUsbLink::event(QEvent* e)
{
    if (e->type() != WinMessageEvent::EventType())
        return QObject::event(e);
    const auto* m = static_cast<WinMessageEvent*>(e);
    // A notice that arrives after the link was closed belongs to no open link.
    if (!m_open)
        return true;
    if (m->msg == WM_USB_LINK_LOST)
        m_control.OnUsbLost();
    else if (m->msg == WM_DEVICECHANGE && m->wParam == DBT_DEVICEREMOVECOMPLETE)
        OnDeviceRemoved();
    return true;
}

void CUsbLink::OnDeviceRemoved()
{
    m_control.CloseUsbLink();
    m_control.ShowLinkError();
}
