// HID transport: find a device by vendor, product and version, open it, move 65-byte output reports
// (report id in byte 0) and read input reports with a time-out. Devices may be used from a worker thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo
{
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0; // release number (bcdDevice)
};

// One open device. Close happens in the destructor or through Close().
class CHidDevice
{
public:
    static constexpr std::size_t kOutputReportSize = 65; // report id 0 + 64 bytes
    static constexpr std::size_t kInputReportSize = 64;  // Linux hands input reports over without the id

    virtual ~CHidDevice() = default;
    // Writes one output report; returns the bytes written or -1.
    virtual int Write(const std::uint8_t* report, std::size_t len) = 0;
    // Reads one input report into buf; returns its length, 0 on time-out, -1 on error (also when removed).
    virtual int Read(std::uint8_t* buf, std::size_t size, int timeoutMs) = 0;
    virtual void Close() = 0;
};

class CHidBackend
{
public:
    virtual ~CHidBackend() = default;
    // Present devices with these ids, in the system's order.
    virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId,
                                                 std::uint16_t version) = 0;
    // Opens a path from Enumerate; null when it cannot be opened.
    virtual std::unique_ptr<CHidDevice> Open(const std::string& path) = 0;
    // Whether a device path still exists (a vanished path means the device was removed).
    virtual bool IsPresent(const std::string& path) = 0;
    // Whether the path exists but this user may not open it for reading and writing (on Linux: no udev
    // rule gives the logged-in user the hidraw node).
    virtual bool IsDenied(const std::string& /*path*/) { return false; }
};

// Whether devices with these ids are present and every one of them is denied to this user: an open failed
// for want of access rights, not for want of a device.
bool HidAccessDenied(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t version);

// The backend in use (hidapi on hidraw unless replaced); thread-safe to read.
CHidBackend& HidBackend();
// Replaces the backend (tests); returns the one it replaced. Call before any device is in use.
std::unique_ptr<CHidBackend> SetHidBackend(std::unique_ptr<CHidBackend> backend);
