/*
 * Implements the backend on hidapi, with every entry point first passing InitOnce. Enumerate
 * copies matching entries out of hidapi's list before freeing it. Open wraps a handle in
 * CHidapiDevice, which closes it once, by Close or by destruction.
 */
#include "platform/HidapiBackend.h"

#include <hidapi/hidapi.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <mutex>

namespace {

// hid_init is not thread-safe; every entry point passes through here first.
bool InitOnce()
{
    static std::once_flag once;
    static bool ok = false;
    // If hid_init fails, ok stays false for good, and every later Enumerate and Open returns
    // nothing without trying again.
    std::call_once(once, [] { ok = hid_init() == 0; });
    return ok;
}

class CHidapiDevice final : public CHidDevice
{
public:
    explicit CHidapiDevice(hid_device* dev) : m_dev(dev) {}
    ~CHidapiDevice() override { Close(); }

    int Write(const std::uint8_t* report, std::size_t len) override
    {
        return m_dev ? hid_write(m_dev, report, len) : -1;
    }

    int Read(std::uint8_t* buf, std::size_t size, int timeoutMs) override
    {
        return m_dev ? hid_read_timeout(m_dev, buf, size, timeoutMs) : -1;
    }

    void Close() override
    {
        if (m_dev)
            hid_close(m_dev);
        // Nulling the handle makes a second Close do nothing and makes later Read and Write calls
        // return -1.
        m_dev = nullptr;
    }

private:
    hid_device* m_dev;
};

} // namespace

std::vector<HidDeviceInfo> CHidapiBackend::Enumerate(std::uint16_t vendorId, std::uint16_t productId,
                                                     std::uint16_t version)
{
    std::vector<HidDeviceInfo> out;
    if (!InitOnce())
        return out;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* d = list; d; d = d->next) {
        // The version must equal the release number exactly, and entries without a path are
        // skipped.
        if (d->release_number == version && d->path)
            out.push_back({d->path, d->vendor_id, d->product_id, d->release_number});
    }
    hid_free_enumeration(list);
    return out;
}

std::unique_ptr<CHidDevice> CHidapiBackend::Open(const std::string& path)
{
    if (!InitOnce())
        return nullptr;
    hid_device* dev = hid_open_path(path.c_str());
    if (!dev)
        return nullptr;
    return std::make_unique<CHidapiDevice>(dev);
}

bool CHidapiBackend::IsDenied(const std::string& path)
{
    // A missing path fails with ENOENT rather than EACCES, so it is not reported as denied.
    return ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
}

bool CHidapiBackend::IsPresent(const std::string& path)
{
    struct stat st
    {};
    return ::stat(path.c_str(), &st) == 0;
}
