#include "platform/HidDevice.h"

#include "platform/HidapiBackend.h"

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

std::unique_ptr<CHidBackend> SetHidBackend(std::unique_ptr<CHidBackend> backend)
{
    if (!backend)
        backend = std::make_unique<CHidapiBackend>();
    const std::lock_guard guard(g_backendLock);
    std::swap(Slot(), backend);
    return backend;
}
