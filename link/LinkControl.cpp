#include "link/LinkControl.h"

#include "link/Command.h"
#include "link/SystemReads.h"
#include "link/Usb_Port.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "platform/HidDevice.h"
#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"
#include "platform/SerialWnd.h"

#include <array>

namespace {

struct LinkErrorText
{
    const char* english;
    const char* chinese;
};

constexpr std::array<LinkErrorText, 3> kLinkErrors{{
    {"Unable to Open Com Link!", "不能打开 Com 连接!"},
    {"Unable to Open USB Link!", "不能打开 USB 连接!"},
    {"Unable to Open Network Link!", "不能打开 网络 连接!"},
}};
// The processor is plugged in, but its hidraw node is not this user's to open.
constexpr LinkErrorText kUsbDenied{
    "Unable to Open USB Link!\n\nThe processor is connected, but this user may not open it. Install the udev "
    "rule udev/70-sonavelt.rules as the README describes, then unplug the processor and plug it in again.",
    "不能打开 USB 连接!\n\n处理器已连接,但当前用户无权打开它。请按 README 的说明安装 udev 规则 "
    "udev/70-sonavelt.rules,然后拔下处理器再重新插上。"};

// The last frame of a busy period's batch: a read-all, download-all or current-program read (marked), a
// group call or an effect preset.
bool EndsBusy(const HeadFinished& f)
{
    return f.longWait &&
        (f.lastRead || f.lastWrite || f.command == CMD_EFFECT_PRESET || f.command == CMD_RECALL_PRESET);
}

} // namespace

CLinkControl::CLinkControl(CCommand& command, CAudio_Data& data, QObject* results, std::unique_ptr<CLinkTimers> timers,
                           QObject* parent)
        : QObject(parent), m_command(command), m_data(data), m_results(results),
          m_timers(timers ? std::move(timers) : std::make_unique<CQtLinkTimers>()), m_gate(command, data)
{
    m_timers->SetHandler([this](int id) { OnTimer(id); });
    m_socket.SetOwner(this);
    m_socket.SetLostHandler([this] { OnSocketLost(); });
    // One rule on every link: a busy period ends when its batch's last frame leaves the queue, whether it
    // was answered, refused, dropped or cleared with the queue. A refusal ends the request there and then,
    // so its notice goes at once (refusals end frames on COM and TCP only, parsed on this thread).
    m_command.SetHeadFinishedHook([this](const HeadFinished& f) {
        m_gate.OnHeadFinished(f);
        if (!EndsBusy(f))
            return;
        if (f.end == HeadEnd::Refused)
            EndBusy();
        else
            *m_pBusy = 0;
    });
}

CLinkControl::~CLinkControl()
{
    m_command.SetHeadFinishedHook(nullptr);
    m_timers->SetHandler(nullptr);
    ++m_netGeneration;
    m_socket.Close();
    if (m_command.GetOwner() == this)
        m_command.SetOwner(nullptr);
}

// ---- Link control ----

bool CLinkControl::OpenLink(std::function<void(bool)> done)
{
    auto report = [done](bool ok) {
        if (done)
            done(ok);
    };
    switch (g_nLinkType) {
    case kLinkCom: {
        // A failed COM open has shown its own box.
        const bool ok = OpenComLink();
        report(ok);
        return ok;
    }
    case kLinkUsb: {
        g_nDeviceId = 0;
        const bool ok = OpenUsbLink();
        if (!ok)
            ShowLinkError();
        report(ok);
        return ok;
    }
    case kLinkNet:
        g_nDeviceId = 0;
        return OpenNetLink([this, report](bool ok) {
            if (!ok)
                ShowLinkError();
            report(ok);
        });
    default: report(false); return false;
    }
}

void CLinkControl::CloseLink()
{
    switch (g_nLinkType) {
    case kLinkCom: CloseComLink(); break;
    case kLinkUsb: CloseUsbLink(); break;
    case kLinkNet: CloseNetLink(); break;
    default: break;
    }
}

void CLinkControl::Connected(bool on)
{
    m_connected = on ? 1 : 0;
    if (m_callbacks.connectedChanged)
        m_callbacks.connectedChanged();
}

void CLinkControl::AfterLinkOpened()
{
    RequestAll();
    RecallPreset(0);
}

bool CLinkControl::OpenComLink()
{
    if (!m_command.OpenComm(g_strComPort, this))
        return false;
    // Port events come here; the parser's results go to the view.
    m_command.SetOwner(m_results);
    ClearChangeFlags(m_data);
    Connected(true);
    m_timers->Start(kComTimerId, kComTimerMs);
    AfterLinkOpened();
    return true;
}

int CLinkControl::CloseComLink(int)
{
    if (!m_connected)
        return 0;
    // The port may already be closed (a lost device closes it): the link is taken down all the same.
    m_command.CloseComm();
    m_timers->Stop(kComTimerId);
    m_command.ClearQueue();
    Connected(false);
    EndBusy();
    return 0;
}

bool CLinkControl::OpenUsbLink()
{
    if (!m_usb || !m_usb->Open())
        return false;
    m_command.SetOwner(m_results);
    Connected(true);
    ClearChangeFlags(m_data);
    AfterLinkOpened();
    m_usb->SignalFetch();
    return true;
}

int CLinkControl::CloseUsbLink()
{
    if (m_usb)
        m_usb->Close();
    m_command.ClearQueue();
    Connected(false);
    EndBusy();
    return 1;
}

void CLinkControl::OnUsbLost()
{
    if (m_usb)
        m_usb->Close();
    m_command.ClearQueue();
    Connected(false);
    ShowLinkError();
    ClearChangeFlags(m_data);
    EndBusy();
}

bool CLinkControl::OpenNetLink(std::function<void(bool)> done)
{
    m_command.SetOwner(m_results);
    if (g_nNetPort < 1 || g_nNetPort > 65535) {
        if (done)
            done(false);
        return false;
    }
    const unsigned gen = ++m_netGeneration;
    m_socket.SetOwner(this);
    m_socket.ConnectAsync(g_strNetIp, static_cast<quint16>(g_nNetPort), [this, gen, done](bool ok) {
        if (gen != m_netGeneration)
            return;
        if (!ok) {
            m_socket.Close();
        } else {
            m_netRetries = 0;
            m_command.SetOwner(m_results);
            Connected(true);
            ClearChangeFlags(m_data);
            m_timers->Start(kNetTimerId, kNetTimerMs);
            AfterLinkOpened();
        }
        if (done)
            done(ok);
    });
    return true;
}

int CLinkControl::CloseNetLink(int)
{
    // A connect or reconnect still under way is abandoned.
    ++m_netGeneration;
    m_reconnecting = false;
    if (!m_connected) {
        m_socket.Close();
        return 1;
    }
    m_timers->Stop(kNetTimerId);
    m_socket.Close();
    Connected(false);
    m_command.CloseComm();
    m_command.ClearQueue();
    EndBusy();
    return 1;
}

int CLinkControl::ShowLinkError(int)
{
    if (g_nLinkType < kLinkCom || g_nLinkType > kLinkNet)
        return 1;
    const bool denied = g_nLinkType == kLinkUsb && HidAccessDenied(kUsbVendorId, kUsbProductId, kUsbVersion);
    const LinkErrorText& t = denied ? kUsbDenied : kLinkErrors[static_cast<std::size_t>(g_nLinkType - kLinkCom)];
    // Its answer is not read: the caller goes on while the box waits for its turn.
    Notice2(nullptr, t.english, t.chinese, MbIcon::None, QMessageBox::Ok | QMessageBox::Cancel);
    return 1;
}

// ---- Pump ----

void CLinkControl::OnTimer(int id)
{
    if (id != kComTimerId && id != kNetTimerId)
        return;
    // At most the frame on the wire and one prepared frame behind it come from the change scan.
    if (m_command.GetCount() < 2)
        m_command.AddPumpFrame(m_gate.NextChangeFrame());
    if (m_command.GetCount() == 0)
        return;
    if (id == kComTimerId)
        ComSendStep();
    else
        NetSendStep();
}

void CLinkControl::ComSendStep()
{
    CSendData* head = m_command.GetHead();
    if (!head)
        return;
    if (head->IsPending()) {
        head->SetPending(false);
        m_command.SendHead();
        return;
    }
    const int ticks = head->GetTicks() + 1;
    head->SetTicks(ticks);
    const bool longWait = head->IsLongWait();
    if (ticks == (longWait ? kComLongRewriteTicks : kComRewriteTicks)) {
        m_command.ResetReceive();
        m_command.SendHead();
    } else if (longWait ? ticks > kComLongDropAfterTicks : ticks == kComDropTicks) {
        CloseComLink();
        ShowLinkError();
        *m_pBusy = 0;
    }
}

void CLinkControl::NetSendStep()
{
    CSendData* head = m_command.GetHead();
    if (!head)
        return;
    if (head->IsPending()) {
        head->SetPending(false);
        m_command.MarkHeadWritten();
        m_socket.Send(head->GetData(), head->GetLength());
        return;
    }
    const int ticks = head->GetTicks() + 1;
    head->SetTicks(ticks);
    if (ticks != kNetTimeoutTicks)
        return;
    ++m_netRetries;
    if (m_netRetries > (head->IsLongWait() ? kNetMaxRetriesLongWait : kNetMaxRetries)) {
        CloseNetLink();
        ShowLinkError();
        return;
    }
    StartReconnect();
}

void CLinkControl::StartReconnect()
{
    // The pump waits while the connection is made again, so no time-out counts during it; the user
    // interface keeps running.
    m_reconnecting = true;
    m_timers->Stop(kNetTimerId);
    m_socket.Close();
    const unsigned gen = m_netGeneration;
    m_timers->After(kReconnectPauseMs, [this, gen] {
        if (gen != m_netGeneration)
            return;
        m_socket.ConnectAsync(g_strNetIp, static_cast<quint16>(g_nNetPort), [this, gen](bool ok) {
            if (gen != m_netGeneration)
                return;
            if (!ok) {
                CloseNetLink();
                ShowLinkError();
                return;
            }
            m_timers->After(kReconnectSettleMs, [this, gen] {
                if (gen != m_netGeneration)
                    return;
                m_reconnecting = false;
                if (CSendData* head = m_command.GetHead()) {
                    head->SetTicks(0);
                    m_command.ResetReceive();
                    head->SetPending(true);
                }
                m_timers->Start(kNetTimerId, kNetTimerMs);
            });
        });
    });
}

// ---- Busy flag ----

void CLinkControl::SetBusy()
{
    *m_pBusy = 1;
    if (m_callbacks.showBusy)
        m_callbacks.showBusy();
}

void CLinkControl::EndBusy()
{
    *m_pBusy = 0;
    if (m_callbacks.hideBusy)
        m_callbacks.hideBusy();
}

// ---- Requests ----

void CLinkControl::RequestAll()
{
    if (!m_connected)
        return;
    auto queue = [this](std::unique_ptr<CSendData> f) {
        if (!f)
            return;
        f->SetLongWait(true);
        m_command.AddCommand(std::move(f));
    };
    for (int n = 0; n <= 20; ++n)
        queue(BuildReadFrame(BLOCK_NAME, ITEM_NAME, static_cast<BYTE>(n)));
    m_command.NoteSystemRead();
    for (const BYTE p : kSystemReadOrder)
        queue(BuildReadFrame(BLOCK_SYSTEM, p, 0));
}

void CLinkControl::RecallPreset(int n)
{
    if (!m_connected)
        return;
    auto f = n != 0 ? BuildCommandFrame(m_data, CMD_RECALL_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE)
                    : BuildCommandFrame(m_data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE);
    if (!f)
        return;
    f->SetLongWait(true);
    if (n == 0) {
        f->SetLastRead(true);
        m_gate.NoteProgramRead();
    } else {
        m_gate.NoteRequest();
    }
    m_command.AddCommand(std::move(f));
    SetBusy();
}

// ---- Link events ----

void CLinkControl::OnSerialMessage(WPARAM wParam, LPARAM)
{
    if (HiWord(wParam) == 1460)
        MessageBox(nullptr, QStringLiteral("111"));
    const unsigned events = LoWord(wParam);
    if (events & CSerial::EEventRecv)
        m_command.ReadComm();
    // A lost device closes its port: the link is gone, not merely silent.
    if ((events & CSerial::EEventError) && m_connected && g_nLinkType == kLinkCom && !m_command.IsCommOpen()) {
        CloseComLink();
        ShowLinkError();
    }
}

void CLinkControl::OnSocketData()
{
    for (;;) {
        const int n = m_socket.ReceiveToBuffer();
        if (n <= 0)
            break;
        m_command.OnNetBytes(g_netReceive, n);
    }
}

void CLinkControl::OnSocketLost()
{
    if (!m_connected || g_nLinkType != kLinkNet)
        return;
    // What the processor sent before it closed still counts.
    OnSocketData();
    CloseNetLink();
    ShowLinkError();
}

bool CLinkControl::event(QEvent* e)
{
    if (e->type() != WinMessageEvent::EventType())
        return QObject::event(e);
    const auto* m = static_cast<WinMessageEvent*>(e);
    if (m->msg == CSerialWnd::DefaultComMsg())
        OnSerialMessage(m->wParam, m->lParam);
    else if (m->msg == WM_SOCKET_DATA)
        OnSocketData();
    return true;
}
