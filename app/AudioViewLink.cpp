// The view's side of the link: its buttons and messages go to the link control, which does the work; the
// view redraws its buttons, runs the busy notice and loads what the processor sent.
#include "app/AudioView.h"

#include "app/ConnectChoice.h"

#include "app/DisplayDlg.h"
#include "controls/BitButton.h"
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "link/UsbLink.h"
#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "platform/LinkSettings.h"
#include "platform/SerialWnd.h"
#include "res/resource.h"

void CAudioView::InitLink()
{
    m_pCommand = std::make_unique<CCommand>();
    m_pLink = std::make_unique<CLinkControl>(*m_pCommand, *m_pAudioData, this, std::move(m_pLinkTimers));
    m_pLink->SetBusyFlag(&m_nBusy);
    // The USB link plugs itself into the link control; its worker asks this thread for every frame.
    m_pUsb = std::make_unique<CUsbLink>(*m_pLink, *m_pCommand);
    m_pLink->SetCallbacks({
        [this] {
            m_nConnected = m_pLink->IsConnected() ? 1 : 0;
            UpdateConnectButtons();
            // A link that opens reads the processor's values next.
            m_awaited.OnLink(m_nConnected != 0);
        },
        [this] {
            m_pDisplay->m_pBusy = &m_nBusy;
            m_pDisplay->ShowNotice();
        },
        [this] { m_pDisplay->HideNotice(); },
    });
    if (CBitButton* connect = Button(IDC_CONNECT))
        QObject::connect(connect, &QAbstractButton::clicked, this, [this] { OnConnectDisconnect(); });
}

void CAudioView::OnConnectDisconnect()
{
    if (!m_pLink)
        return;
    if (m_nConnected) {
        m_pLink->CloseLink();
        return;
    }
    const ConnectChoice choice = RunConnectDialog(*this);
    if (!choice.accepted)
        return;
    if (g_nLinkType == kLinkCom) {
        g_strComPort = choice.comPort;
        g_nDeviceId = choice.deviceId;
    }
    // USB and network links set the device ID to 0 as they open; failures report themselves.
    m_pLink->OpenLink();
}

bool CAudioView::OpenComLink() { return m_pLink->OpenComLink(); }
int CAudioView::CloseComLink(int) { return m_pLink->CloseComLink(); }
bool CAudioView::OpenUsbLink() { return m_pLink->OpenUsbLink(); }
int CAudioView::CloseUsbLink() { return m_pLink->CloseUsbLink(); }
bool CAudioView::OpenNetLink() { return m_pLink->OpenNetLink(); }
int CAudioView::CloseNetLink(int) { return m_pLink->CloseNetLink(); }
int CAudioView::ShowLinkError(int) { return m_pLink->ShowLinkError(); }

LRESULT CAudioView::OnSerialMessage(WPARAM wParam, LPARAM lParam)
{
    m_pLink->OnSerialMessage(wParam, lParam);
    return 0;
}

void CAudioView::OnSocketData() { m_pLink->OnSocketData(); }
void CAudioView::RequestAll() { m_pLink->RequestAll(); }
void CAudioView::RecallPreset(int n)
{
    m_recallConfirmation = {};
    m_pLink->RecallPreset(n);
}
void CAudioView::OnBusyDone() { m_pLink->OnBusyDone(); }

void CAudioView::OnDataReceived(WPARAM preset)
{
    // A copy of a reply that answered nothing confirms nothing, and neither does an answer that a file made
    // obsolete: the program it brought was not loaded.
    if (m_pRequests && m_pRequests->OnProgramReceived(static_cast<int>(preset)) == CProgramGate::Answer::Loaded)
        ShowRecallConfirmation(static_cast<int>(preset));
}

bool CAudioView::event(QEvent* e)
{
    if (e->type() != WinMessageEvent::EventType())
        return QWidget::event(e);
    const auto* m = static_cast<WinMessageEvent*>(e);
    // A port opened with the view as its window (the Connect dialog's ID scan) reports here; the link reads
    // and parses what arrived.
    if (m->msg == CSerialWnd::DefaultComMsg()) {
        OnSerialMessage(m->wParam, m->lParam);
        return true;
    }
    switch (m->msg) {
    case WM_DEVICE_PRESET_RECEIVED: OnDataReceived(m->wParam); break;
    default: OnDeviceResult(m->msg, m->wParam, m->lParam); break;
    }
    return true;
}
