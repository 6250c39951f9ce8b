// The USB HID link: finds and opens the processor's HID device and runs the worker thread that moves frames
// to it report by report and reads the answers. The worker asks the user-interface thread for each frame
// and hands it the received bytes (IUsbLinkClient, through queued calls); on a time-out, a damaged reply or
// a refusal it reopens the device and writes the frame again, at most twice per frame, and reports a lost
// link or a removed device to the notify window once per link.
//
// Construct, open, close and shut down on the user-interface thread, which must run a Qt event loop.
#pragma once

#include "link/UsbFrame.h"
#include "link/UsbLinkClient.h"
#include "link/UsbTimings.h"
#include "platform/HidDevice.h"
#include "platform/WinMessage.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

inline constexpr std::uint16_t kUsbVendorId = 0x0483;
inline constexpr std::uint16_t kUsbProductId = 0x5750;
inline constexpr std::uint16_t kUsbVersion = 0x0200;

inline constexpr UINT WM_USB_LINK_LOST = WM_USER + 124; // wParam 3
inline constexpr WPARAM kUsbLinkLostCode = 3;
// The device went away while the link was open: posted as the device-change notice of a removal.
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

class CUsbUiContext;

class CUsb_Port
{
public:
    // Event numbers for Signal.
    enum { kExitEvent = 0, kSuspendEvent = 1, kFetchEvent = 2 };

    // notifyView receives the loss and removal notices; client answers the worker's calls. Both must
    // outlive the port. No thread runs until the first successful Open.
    CUsb_Port(QObject* notifyView, IUsbLinkClient& client, CHidBackend& backend = HidBackend());
    ~CUsb_Port();

    CUsb_Port(const CUsb_Port&) = delete;
    CUsb_Port& operator=(const CUsb_Port&) = delete;

    // Opens the first present device with the processor's vendor, product and version and lets the worker
    // run; it then waits for the fetch signal. False when no such device opens.
    bool Open();
    // Parks the worker (it stays alive for the next Open) and closes the device.
    void Close();
    // Ends the worker for good and closes the device; at once when the worker never ran.
    void Shutdown();
    // Sets event i: kFetchEvent asks the worker for the next frame; kSuspendEvent and kExitEvent request
    // what Close and Shutdown wait for.
    void Signal(int i);

    // True while the device is open (g_bUsbConnected of old).
    bool IsConnected() const { return m_connected.load(); }
    std::string DevicePath() const;

    // Shortens the waits (tests). Set before Open.
    void SetDurationSeam(UsbDurationSeam seam) { m_durations = std::move(seam); }

private:
    enum class Outcome { Answered, Lost, Removed, Stopped };
    enum class ReadResult { Data, TimedOut, Failed, Stopped };

    bool SearchAndOpen(); // both threads, never at the same time
    void ThreadProc();
    void RunLink();
    Outcome Exchange(UsbFrameRecord& record);
    bool WriteFrame(UsbFrameRecord& record);
    // Throws away input reports that are already waiting.
    void DrainInput();
    ReadResult ReadReport(std::chrono::steady_clock::time_point deadline, UsbReport& buf, int& count);
    // The failure step: false when the link is lost (third failure or a reopen that fails).
    bool FailureStep(UsbFrameRecord& record);
    // Queues the notice for the notify window, delivered from the user-interface thread.
    void Notify(UINT msg, WPARAM wParam);
    // On the user-interface thread: runs the worker's pending call and delivers its pending notice.
    void RunUiWork();
    friend class CUsbUiContext;
    bool Pause(UsbWait kind, std::chrono::milliseconds nominal);
    std::chrono::milliseconds Duration(UsbWait kind, std::chrono::milliseconds nominal) const;
    bool StopRequested() const { return m_exit.load() || m_suspend.load(); }
    bool DeviceGone();

    // Runs f on the user-interface thread and waits for its result; nothing when the worker was asked to stop
    // or the call was not taken up in time.
    template <typename F>
    auto CallOnUi(F f) -> std::optional<decltype(f())>;

    QObject* m_notifyView;
    IUsbLinkClient& m_client;
    CHidBackend& m_backend;
    // Runs the worker's calls on the user-interface thread (where the port was made). The wake carries no
    // data: what it stands for is handed over under m_lock.
    std::unique_ptr<CUsbUiContext> m_uiContext;
    UsbDurationSeam m_durations;

    std::thread m_thread;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<bool> m_exit{false};
    std::atomic<bool> m_suspend{true};
    bool m_fetch = false;           // under m_lock
    bool m_running = false;         // under m_lock: the worker is inside a link, not parked
    bool m_noticePosted = false;    // worker only, reset by Open while the worker is parked
    std::function<void()> m_uiCall; // under m_lock: the call waiting for the user-interface thread
    bool m_uiCallStarted = false;   // under m_lock
    UINT m_uiNotice = 0;            // under m_lock: 0 or the notice to deliver
    WPARAM m_uiNoticeParam = 0;

    // The device: opened by Open (worker parked) or by the worker's reopen, closed by Close (worker parked).
    std::unique_ptr<CHidDevice> m_device;
    std::string m_devicePath; // under m_lock
    std::atomic<bool> m_connected{false};
};
