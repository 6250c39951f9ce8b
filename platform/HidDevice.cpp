/*
 * Holds the process-wide HID backend, created as the hidapi one on first use and guarded by one
 * mutex for both reads and swaps. HidAccessDenied enumerates through that backend and asks it
 * about each path.
 */
#include "platform/HidDevice.h"

#include "platform/HidapiBackend.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_backendLock;

std::unique_ptr<CHidBackend>& Slot()
{
    static std::unique_ptr<CHidBackend> backend = std::make_unique<CHidapiBackend>();
    return backend;
}

} // namespace

CHidBackend& HidBackend()
{
    const std::lock_guard guard(g_backendLock);
    return *Slot();
}

bool HidAccessDenied(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t version)
{
    CHidBackend& backend = HidBackend();
    const std::vector<HidDeviceInfo> found = backend.Enumerate(vendorId, productId, version);
    // An empty list gives false. With two devices where only one is denied, the result is also
    // false.
    return !found.empty() &&
        std::all_of(found.cbegin(), found.cend(), [&](const HidDeviceInfo& d) { return backend.IsDenied(d.path); });
}

std::unique_ptr<CHidBackend> SetHidBackend(std::unique_ptr<CHidBackend> backend)
{
    if (!backend)
        backend = std::make_unique<CHidapiBackend>();
    const std::lock_guard guard(g_backendLock);
    std::swap(Slot(), backend);
    return backend;
}
