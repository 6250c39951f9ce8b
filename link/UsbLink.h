// The USB link as the view runs it: the user-interface side of the USB worker. It hands the worker the head
// frame of the command queue (filling an empty queue with what the link control's program gate takes from the
// change scan), runs the reply parser on the bytes the worker read, and turns the worker's loss and removal
// notices into the link control's handlers. Everything here runs on the user-interface thread; only
// CUsb_Port's worker runs elsewhere.
#pragma once

#include "link/LinkControl.h"
#include "link/UsbLinkClient.h"
#include "link/Usb_Port.h"

#include <QObject>

class CCommand;

class CUsbLink final : public QObject, public IUsbLinkClient, public CUsbLinkPort
{
public:
    // Plugs itself into control as its USB port; control and command must outlive it.
    CUsbLink(CLinkControl& control, CCommand& command, CHidBackend& backend = HidBackend());
    ~CUsbLink() override;

    CUsb_Port& Port() { return m_port; }

    // CUsbLinkPort
    bool Open() override;
    // Parks the worker, closes the device and forgets any reply begun.
    void Close() override;
    void SignalFetch() override { m_port.Signal(CUsb_Port::kFetchEvent); }

    // IUsbLinkClient (called through the worker's queued calls)
    std::optional<UsbFrame> UsbPoll() override;
    UsbIntake OnUsbBytes(std::span<const BYTE> data) override;
    void ResetUsbReceive() override;

protected:
    // The worker's notices: WM_USB_LINK_LOST, and WM_DEVICECHANGE for a removed device.
    bool event(QEvent* e) override;

private:
    void OnDeviceRemoved();

    CLinkControl& m_control;
    CCommand& m_command;
    bool m_open = false;
    CUsb_Port m_port; // last: its worker stops before the rest goes
};
