#include "link/Usb_Port.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// A reply never needs more reports than this; a device that keeps sending without completing a frame is
// treated like one that sent a damaged frame.
constexpr int kMaxReportsPerReply = 64;
// Reads are cut into slices this long so that Close and Shutdown are seen within one slice.
constexpr std::chrono::milliseconds kReadSlice{50};
// A failed read is tried again this many times before it counts as a failure.
constexpr int kReadRetries = 6;
// At most this many waiting input reports are thrown away before a write; a device that sends without end
// is left to the reply wait.
constexpr int kMaxStaleReports = 256;

} // namespace

// Wakes the user-interface thread for the worker. The worker only bumps an event counter: no Qt object is
// made on the worker thread, and everything the wake stands for is handed over under the port's lock.
class CUsbUiContext final
{
public:
    explicit CUsbUiContext(CUsb_Port& port) : m_port(port), m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto n = ::read(m_fd, &count, sizeof count);
            m_port.RunUiWork();
        });
    }
    ~CUsbUiContext()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CUsbUiContext(const CUsbUiContext&) = delete;
    CUsbUiContext& operator=(const CUsbUiContext&) = delete;

    // Any thread.
    void Wake()
    {
        const std::uint64_t one = 1;
        if (m_fd >= 0) [[maybe_unused]]
            const auto n = ::write(m_fd, &one, sizeof one);
    }

private:
    CUsb_Port& m_port;
    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

CUsb_Port::CUsb_Port(QObject* notifyView, IUsbLinkClient& client, CHidBackend& backend)
        : m_notifyView(notifyView), m_client(client), m_backend(backend),
          m_uiContext(std::make_unique<CUsbUiContext>(*this))
{}

CUsb_Port::~CUsb_Port() { Shutdown(); }

bool CUsb_Port::Open()
{
    if (m_exit)
        return false; // shut down for good
    Close();
    if (!SearchAndOpen())
        return false;
    m_noticePosted = false; // the worker is parked: nothing else touches it now
    if (!m_thread.joinable())
        m_thread = std::thread(&CUsb_Port::ThreadProc, this);
    {
        const std::lock_guard guard(m_lock);
        m_fetch = false;
        m_suspend = false;
    }
    m_wake.notify_all();
    return true;
}

void CUsb_Port::Close()
{
    {
        std::unique_lock lk(m_lock);
        m_suspend = true;
        m_fetch = false;
        m_wake.notify_all();
        m_wake.wait(lk, [&] { return !m_running; });
        m_uiNotice = 0; // a notice not delivered yet belongs to the link that ends here
    }
    m_device.reset();
    m_connected = false;
}

void CUsb_Port::Shutdown()
{
    {
        const std::lock_guard guard(m_lock);
        m_exit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_device.reset();
    m_connected = false;
}

void CUsb_Port::Signal(int i)
{
    {
        const std::lock_guard guard(m_lock);
        switch (i) {
        case kExitEvent: m_exit = true; break;
        case kSuspendEvent: m_suspend = true; break;
        case kFetchEvent: m_fetch = true; break;
        default: return;
        }
    }
    m_wake.notify_all();
}

std::string CUsb_Port::DevicePath() const
{
    const std::lock_guard guard(m_lock);
    return m_devicePath;
}

bool CUsb_Port::SearchAndOpen()
{
    m_device.reset();
    m_connected = false;
    const auto found = m_backend.Enumerate(kUsbVendorId, kUsbProductId, kUsbVersion);
    if (found.empty())
        return false;
    // The first matching device is the one; when it does not open the search has failed.
    auto device = m_backend.Open(found.front().path);
    if (!device)
        return false;
    m_device = std::move(device);
    {
        const std::lock_guard guard(m_lock);
        m_devicePath = found.front().path;
    }
    m_connected = true;
    return true;
}

void CUsb_Port::ThreadProc()
{
    for (;;) {
        {
            std::unique_lock lk(m_lock);
            m_running = false;
            m_wake.notify_all();
            m_wake.wait(lk, [&] { return m_exit.load() || !m_suspend.load(); });
            if (m_exit)
                return;
            m_running = true;
        }
        RunLink();
    }
}

void CUsb_Port::RunLink()
{
    bool lost = false; // after a loss the worker only waits to be closed
    bool wasEmpty = false;
    for (;;) {
        {
            std::unique_lock lk(m_lock);
            m_wake.wait(lk, [&] { return StopRequested() || (!lost && m_fetch); });
            if (StopRequested())
                return;
        }
        auto frame = CallOnUi([this] { return m_client.UsbPoll(); });
        if (!frame || !*frame) {
            // Nothing ready yet: the fetch stays set. The first empty answer usually means the view just
            // queued the change scan's frame, so only later ones wait a little.
            if (frame && wasEmpty && !Pause(UsbWait::EmptyPoll, UsbTimings::kEmptyPoll))
                return;
            wasEmpty = frame.has_value();
            continue;
        }
        wasEmpty = false;
        {
            const std::lock_guard guard(m_lock);
            m_fetch = false;
        }
        UsbFrameRecord record;
        record.frame = std::move(**frame);
        switch (Exchange(record)) {
        case Outcome::Answered: {
            const std::lock_guard guard(m_lock);
            m_fetch = true;
            break;
        }
        case Outcome::Lost:
            Notify(WM_USB_LINK_LOST, kUsbLinkLostCode);
            lost = true;
            break;
        case Outcome::Removed:
            Notify(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE);
            lost = true;
            break;
        case Outcome::Stopped: return;
        }
    }
}

CUsb_Port::Outcome CUsb_Port::Exchange(UsbFrameRecord& record)
{
    const std::chrono::milliseconds wait = record.frame.longWait ? UsbTimings::kReplyLongWait
        : record.frame.lastWrite                                 ? UsbTimings::kReplyLastWrite
                                                                 : UsbTimings::kReply;
    for (;;) {
        bool pauseAfterFailure = false;
        DrainInput();
        if (!WriteFrame(record)) {
            if (StopRequested())
                return Outcome::Stopped;
            if (DeviceGone())
                return Outcome::Removed;
            // An unwritten frame gets no answer: the same as a time-out, without waiting it out.
        } else {
            // One wait for the answer, however many reports or other frames come first.
            const auto deadline = std::chrono::steady_clock::now() + Duration(UsbWait::Reply, wait);
            int reports = 0;
            for (;;) {
                UsbReport buf{};
                int count = 0;
                const ReadResult r = ReadReport(deadline, buf, count);
                if (r == ReadResult::Stopped)
                    return Outcome::Stopped;
                if (r == ReadResult::TimedOut)
                    break;
                if (r == ReadResult::Failed) {
                    if (DeviceGone())
                        return Outcome::Removed;
                    if (++record.readErrorCount < kReadRetries + 1)
                        continue;
                    pauseAfterFailure = true;
                    break;
                }
                record.readErrorCount = 0;
                const auto data = std::span<const BYTE>(buf.data(), static_cast<std::size_t>(count));
                const auto intake = CallOnUi([this, data] { return m_client.OnUsbBytes(data); });
                if (!intake) {
                    if (StopRequested())
                        return Outcome::Stopped;
                    break;
                }
                if (*intake == UsbIntake::Accepted)
                    return Outcome::Answered;
                if (*intake == UsbIntake::Unanswered) {
                    reports = 0; // no answer: the real one may still come within the wait
                    continue;
                }
                if (*intake == UsbIntake::NeedMore) {
                    if (++reports < kMaxReportsPerReply)
                        continue;
                } else if (*intake == UsbIntake::Refused && !Pause(UsbWait::RefusalPause, UsbTimings::kRefusalPause)) {
                    return Outcome::Stopped;
                }
                break;
            }
        }
        if (StopRequested())
            return Outcome::Stopped;
        if (!FailureStep(record))
            return Outcome::Lost;
        if (pauseAfterFailure && !Pause(UsbWait::ReadErrorPause, UsbTimings::kReadErrorPause))
            return Outcome::Stopped;
    }
}

void CUsb_Port::DrainInput()
{
    // Whatever waits before the write (a late or repeated reply to an earlier write) answers nothing that
    // is written now.
    UsbReport buf{};
    for (int i = 0; i < kMaxStaleReports && m_device; ++i) {
        if (m_device->Read(buf.data(), buf.size(), 0) <= 0)
            return;
    }
}

bool CUsb_Port::WriteFrame(UsbFrameRecord& record)
{
    record.chunkPosition = 0;
    record.lastChunk = false;
    UsbReport report{};
    while (!record.lastChunk) {
        if (StopRequested())
            return false;
        NextUsbReport(record, report);
        if (!m_device || m_device->Write(report.data(), report.size()) < 0)
            return false;
    }
    return true;
}

CUsb_Port::ReadResult CUsb_Port::ReadReport(std::chrono::steady_clock::time_point deadline, UsbReport& buf, int& count)
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ReadResult::TimedOut;
        const auto slice = std::min(left, kReadSlice);
        // Linux hands input reports over without their report ID: 64 data bytes is the normal case.
        const int n = m_device ? m_device->Read(buf.data(), buf.size(), static_cast<int>(slice.count())) : -1;
        if (n > 0) {
            count = n;
            return ReadResult::Data;
        }
        if (n < 0)
            return ReadResult::Failed;
        if (StopRequested())
            return ReadResult::Stopped;
    }
}

bool CUsb_Port::FailureStep(UsbFrameRecord& record)
{
    record.lastChunk = false;
    record.chunkPosition = 0;
    ++record.reopenCount;
    // A reply begun before the failure must not run into the answer to the next write.
    CallOnUi([this] {
        m_client.ResetUsbReceive();
        return true;
    });
    if (record.reopenCount > 2)
        return false;
    return SearchAndOpen();
}

void CUsb_Port::Notify(UINT msg, WPARAM wParam)
{
    if (m_noticePosted)
        return;
    m_noticePosted = true;
    {
        const std::lock_guard guard(m_lock);
        m_uiNotice = msg;
        m_uiNoticeParam = wParam;
    }
    m_uiContext->Wake();
}

void CUsb_Port::RunUiWork()
{
    std::function<void()> call;
    UINT notice = 0;
    WPARAM param = 0;
    {
        const std::lock_guard guard(m_lock);
        call = std::exchange(m_uiCall, nullptr);
        if (call)
            m_uiCallStarted = true;
        notice = std::exchange(m_uiNotice, 0);
        param = m_uiNoticeParam;
    }
    if (call)
        call();
    // Last: the receiver may close the port, which waits for the worker, so no call may be running then.
    if (notice != 0)
        SendWinMessage(m_notifyView, notice, param, 0);
}

bool CUsb_Port::Pause(UsbWait kind, std::chrono::milliseconds nominal)
{
    std::unique_lock lk(m_lock);
    return !m_wake.wait_for(lk, Duration(kind, nominal), [&] { return StopRequested(); });
}

std::chrono::milliseconds CUsb_Port::Duration(UsbWait kind, std::chrono::milliseconds nominal) const
{
    return m_durations ? m_durations(kind, nominal) : nominal;
}

bool CUsb_Port::DeviceGone()
{
    const std::string path = DevicePath();
    return path.empty() || !m_backend.IsPresent(path);
}

template <typename F>
auto CUsb_Port::CallOnUi(F f) -> std::optional<decltype(f())>
{
    using R = decltype(f());
    std::optional<R> result; // written by the user-interface thread under m_lock
    bool done = false;
    {
        const std::lock_guard guard(m_lock);
        m_uiCallStarted = false;
        m_uiCall = [&] {
            R r = f();
            {
                const std::lock_guard inner(m_lock);
                result = std::move(r);
                done = true;
            }
            m_wake.notify_all();
        };
    }
    m_uiContext->Wake();

    const auto deadline = std::chrono::steady_clock::now() + Duration(UsbWait::UiCall, UsbTimings::kUiCall);
    std::unique_lock lk(m_lock);
    for (;;) {
        if (done)
            return result;
        if (!m_uiCallStarted) {
            // Not taken up yet: give up on a stop request or when the user-interface thread is stuck.
            if (StopRequested() || std::chrono::steady_clock::now() >= deadline) {
                m_uiCall = nullptr;
                return std::nullopt;
            }
            m_wake.wait_until(lk, deadline);
        } else {
            // Running right now on the user-interface thread, which cannot be waiting for this one.
            m_wake.wait(lk);
        }
    }
}
