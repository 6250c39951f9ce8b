/*
 * Keeps one mutex-guarded State for all attached devices and open handles. Each CFakeHidDevice
 * holds a shared_ptr to that State and to its own Handle. Open registers a Handle under its path.
 * PushInput and the device side's answers append to that handle's input queue, and Read waits on
 * the single condition variable until input arrives or the handle is removed or closed. Remove and
 * Close flag the handle, drop it from the multimap and then notify, so blocked readers wake and
 * return -1.
 */
#include "support/FakeHidBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace {

// Per-open input queue and flags, changed only under State::lock. Either flag makes Read and Write
// fail.
struct Handle
{
    std::deque<CFakeHidBackend::Report> input;
    bool removed = false;
    bool closed = false;
};

} // namespace

// Shared through shared_ptr by the backend and every device it opened, so a device still open
// after the backend goes keeps a valid lock and queue.
struct CFakeHidBackend::State
{
    struct Device
    {
        HidDeviceInfo info;
        DeviceSide side;
        int opens = 0;
        bool denied = false;
    };

    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<Device> devices; // attach order is the enumeration order
    // One entry per open, so a path can have several entries; an entry is erased on Close or
    // Remove.
    std::multimap<std::string, std::shared_ptr<Handle>> handles;

    // The caller must hold lock; the returned pointer is invalidated by any push_back or erase on
    // devices.
    Device* Find(const std::string& path)
    {
        const auto it =
            std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.info.path == path; });
        return it == devices.end() ? nullptr : &*it;
    }
};

namespace {

class CFakeHidDevice final : public CHidDevice
{
public:
    CFakeHidDevice(std::shared_ptr<CFakeHidBackend::State> state, std::string path, std::shared_ptr<Handle> handle)
            : m_state(std::move(state)), m_path(std::move(path)), m_handle(std::move(handle))
    {}
    // Close is idempotent through the closed flag, so an explicit Close before destruction is
    // harmless.
    ~CFakeHidDevice() override { Close(); }

    int Write(const std::uint8_t* report, std::size_t len) override
    {
        // Copied under the lock so a concurrent Attach can replace it. It stays empty when the
        // path is gone or was attached without a side, and the write then simply succeeds.
        CFakeHidBackend::DeviceSide side;
        {
            const std::lock_guard guard(m_state->lock);
            if (m_handle->removed || m_handle->closed || len == 0)
                return -1;
            if (auto* dev = m_state->Find(m_path))
                side = dev->side;
        }
        if (!side)
            return static_cast<int>(len);
        // The device side runs unlocked so it may push input or remove the device itself.
        auto answers = side(std::span<const std::uint8_t>(report, len));
        {
            const std::lock_guard guard(m_state->lock);
            // Rechecked because, while unlocked, the device side may have removed the device or
            // another thread may have closed the handle; its answers are then dropped.
            if (m_handle->removed || m_handle->closed)
                return -1;
            for (auto& a : answers)
                m_handle->input.push_back(std::move(a));
        }
        m_state->wake.notify_all();
        return static_cast<int>(len);
    }

    int Read(std::uint8_t* buf, std::size_t size, int timeoutMs) override
    {
        std::unique_lock guard(m_state->lock);
        const auto ready = [&] { return m_handle->removed || m_handle->closed || !m_handle->input.empty(); };
        // A negative timeout waits without bound; an elapsed timeout returns 0, meaning no report.
        if (timeoutMs < 0)
            m_state->wake.wait(guard, ready);
        else if (!m_state->wake.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready))
            return 0;
        // Removal or closing wins over queued input, so -1 is returned even with reports still
        // waiting.
        if (m_handle->removed || m_handle->closed)
            return -1;
        auto report = std::move(m_handle->input.front());
        m_handle->input.pop_front();
        // Longer reports are truncated, and the rest is lost: a 64-byte report read into a 16-byte
        // buffer returns 16, and the other 48 bytes are gone.
        const std::size_t n = std::min(size, report.size());
        std::copy_n(report.begin(), n, buf);
        return static_cast<int>(n);
    }

    void Close() override
    {
        {
            const std::lock_guard guard(m_state->lock);
            if (m_handle->closed)
                return;
            m_handle->closed = true;
            // Erases only this handle's entry, so other opens of the same path stay registered.
            // After Remove the entry is already gone and the loop finds nothing.
            for (auto it = m_state->handles.begin(); it != m_state->handles.end(); ++it) {
                if (it->second == m_handle) {
                    m_state->handles.erase(it);
                    break;
                }
            }
        }
        m_state->wake.notify_all();
    }

private:
    std::shared_ptr<CFakeHidBackend::State> m_state;
    std::string m_path;
    std::shared_ptr<Handle> m_handle;
};

} // namespace

CFakeHidBackend::CFakeHidBackend() : m_state(std::make_shared<State>()) {}

CFakeHidBackend::~CFakeHidBackend() = default;

void CFakeHidBackend::Attach(const HidDeviceInfo& info, DeviceSide side)
{
    const std::lock_guard guard(m_state->lock);
    // An existing path keeps its open count and denied flag; only info and side are replaced.
    if (auto* dev = m_state->Find(info.path)) {
        dev->info = info;
        dev->side = std::move(side);
        return;
    }
    m_state->devices.push_back({info, std::move(side), 0});
}

void CFakeHidBackend::Remove(const std::string& path)
{
    {
        const std::lock_guard guard(m_state->lock);
        // Drops the device record as well, so OpenCount then returns 0 and a later Attach starts
        // from zero and undenied.
        std::erase_if(m_state->devices, [&](const State::Device& d) { return d.info.path == path; });
        const auto [first, last] = m_state->handles.equal_range(path);
        for (auto it = first; it != last; ++it)
            it->second->removed = true;
        m_state->handles.erase(first, last);
    }
    m_state->wake.notify_all();
}

// Only handles open right now receive the report; with none open it is discarded.
void CFakeHidBackend::PushInput(const std::string& path, const Report& report)
{
    {
        const std::lock_guard guard(m_state->lock);
        const auto [first, last] = m_state->handles.equal_range(path);
        for (auto it = first; it != last; ++it)
            it->second->input.push_back(report);
    }
    m_state->wake.notify_all();
}

int CFakeHidBackend::OpenCount(const std::string& path) const
{
    const std::lock_guard guard(m_state->lock);
    const auto* dev = m_state->Find(path);
    return dev ? dev->opens : 0;
}

std::vector<HidDeviceInfo> CFakeHidBackend::Enumerate(std::uint16_t vendorId, std::uint16_t productId,
                                                      std::uint16_t version)
{
    const std::lock_guard guard(m_state->lock);
    std::vector<HidDeviceInfo> out;
    for (const auto& d : m_state->devices) {
        // All three ids must match exactly; results follow attach order.
        if (d.info.vendorId == vendorId && d.info.productId == productId && d.info.version == version)
            out.push_back(d.info);
    }
    return out;
}

std::unique_ptr<CHidDevice> CFakeHidBackend::Open(const std::string& path)
{
    const std::lock_guard guard(m_state->lock);
    auto* dev = m_state->Find(path);
    // A refused or unknown path does not count as an open.
    if (!dev || dev->denied)
        return nullptr;
    ++dev->opens;
    auto handle = std::make_shared<Handle>();
    m_state->handles.emplace(path, handle);
    return std::make_unique<CFakeHidDevice>(m_state, path, handle);
}

void CFakeHidBackend::Deny(const std::string& path)
{
    const std::lock_guard guard(m_state->lock);
    if (auto* dev = m_state->Find(path))
        dev->denied = true;
}

bool CFakeHidBackend::IsDenied(const std::string& path)
{
    const std::lock_guard guard(m_state->lock);
    const auto* dev = m_state->Find(path);
    return dev && dev->denied;
}

bool CFakeHidBackend::IsPresent(const std::string& path)
{
    const std::lock_guard guard(m_state->lock);
    return m_state->Find(path) != nullptr;
}
