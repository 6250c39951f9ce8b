// The link to the processor as the main view runs it: opening and closing the COM, USB or network link, the
// send pumps that keep the queue filled from the change scan and move the head frame over the link with its
// rewrites and give-ups, the busy flag of whole-preset transfers and the requests every link open makes.
// No widget in here: the view forwards its buttons and messages and is told when to redraw.
//
// Pump times (ticks count pump steps since the head was written):
//   COM (timer 4, 50 ms): written again at tick 40 (2 s) and dropped at tick 80 (4 s); long-wait frames at
//   tick 100 (5 s) and after tick 200 (10.05 s).
//   Network (timer 6, 200 ms): at tick 50 (10 s) the connection is made again and the head written again; the
//   third such time-out since the link opened (fourth with a long-wait head) or a failed reconnect gives up.
#pragma once

#include "link/ClientSocket.h"
#include "link/LinkTimers.h"
#include "link/ProgramGate.h"
#include "platform/WinMessage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CAudio_Data;
class CCommand;

// Where the USB link plugs in (its worker pumps by itself; no timer runs for it).
class CUsbLinkPort
{
public:
    virtual ~CUsbLinkPort() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Wakes the worker to fetch the next frame.
    virtual void SignalFetch() = 0;
};

class CLinkControl : public QObject
{
    Q_OBJECT
public:
    static constexpr int kComTimerId = 4;
    static constexpr int kComTimerMs = 50;
    static constexpr int kNetTimerId = 6;
    static constexpr int kNetTimerMs = 200;

    static constexpr int kComRewriteTicks = 40;
    static constexpr int kComDropTicks = 80;
    static constexpr int kComLongRewriteTicks = 100;
    static constexpr int kComLongDropAfterTicks = 200;
    static constexpr int kNetTimeoutTicks = 50;
    static constexpr int kNetMaxRetries = 2;
    static constexpr int kNetMaxRetriesLongWait = 3;
    static constexpr int kReconnectPauseMs = 500;
    static constexpr int kReconnectSettleMs = 1000;

    // What the view is told; every callback is optional.
    struct Callbacks
    {
        std::function<void()> connectedChanged; // redraw the connect buttons
        std::function<void()> showBusy;         // a busy period started: show the notice
        std::function<void()> hideBusy;         // the link went: take the notice down
    };

    // results receives the parser's result messages (the view). Timers default to QTimer.
    CLinkControl(CCommand& command, CAudio_Data& data, QObject* results, std::unique_ptr<CLinkTimers> timers = nullptr,
                 QObject* parent = nullptr);
    ~CLinkControl() override;

    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void SetUsbPort(CUsbLinkPort* port) { m_usb = port; }
    CLinkTimers& Timers() { return *m_timers; }
    CClientSocket& Socket() { return m_socket; }
    CCommand& Command() { return m_command; }
    // What the pumps queue from the change scan, and when they may.
    CProgramGate& Gate() { return m_gate; }

    // ---- Link control ----
    // Opens the link of g_nLinkType with the link settings. A failure is reported here (COM by its own box,
    // the others with ShowLinkError). The network link answers later: done(ok) follows once, also on failure.
    bool OpenLink(std::function<void(bool)> done = nullptr);
    // Closes whatever link is open.
    void CloseLink();
    bool OpenComLink();
    int CloseComLink(int unused = 0);
    bool OpenUsbLink();
    int CloseUsbLink();
    // Starts the connect; false when it could not even start. done(ok) reports the outcome.
    bool OpenNetLink(std::function<void(bool)> done = nullptr);
    int CloseNetLink(int unused = 0);
    int ShowLinkError(int unused = 0);
    // The USB worker reports a lost link.
    void OnUsbLost();

    bool IsConnected() const { return m_connected != 0; }
    bool IsReconnecting() const { return m_reconnecting; }
    int NetRetries() const { return m_netRetries; }

    // ---- Pump ----
    void OnTimer(int id);
    void ComSendStep();
    void NetSendStep();

    // ---- Busy flag of whole-preset transfers ----
    // The flag lives with the view (the busy notice watches it); by default the control keeps its own.
    void SetBusyFlag(int* flag) { m_pBusy = flag ? flag : &m_ownBusy; }
    int Busy() const { return *m_pBusy; }
    void SetBusy();                     // starts a busy period
    void EndBusy();                     // ends it (and takes the notice down)
    void OnBusyDone() { *m_pBusy = 0; } // the transfer-done message

    // ---- Requests every link open makes ----
    // 21 name reads and 11 system-value reads, all long-wait.
    void RequestAll();
    // Call stored group n (1-20), or read the current program (0); both show the busy notice.
    void RecallPreset(int n);

    // ---- Link events ----
    void OnSerialMessage(WPARAM wParam, LPARAM lParam);
    void OnSocketData();
    // The processor closed the connection or it failed: the link ends at once, not at the next time-out.
    void OnSocketLost();

protected:
    bool event(QEvent* e) override;

private:
    void Connected(bool on);
    void StartReconnect();
    void AfterLinkOpened();

    CCommand& m_command;
    CAudio_Data& m_data;
    QPointer<QObject> m_results;
    std::unique_ptr<CLinkTimers> m_timers;
    CClientSocket m_socket;
    CProgramGate m_gate;
    CUsbLinkPort* m_usb = nullptr;
    Callbacks m_callbacks;

    int m_connected = 0;
    int m_ownBusy = 0;
    int* m_pBusy = &m_ownBusy;
    int m_netRetries = 0;
    bool m_reconnecting = false;
    unsigned m_netGeneration = 0; // a reconnect in flight belongs to the link it was started for
};
