// The real HID backend: hidapi over Linux hidraw.
#pragma once

#include "platform/HidDevice.h"

// Backend on hidapi over Linux hidraw. It overrides Enumerate, Open and IsPresent, and replaces
// the base IsDenied, which always answers false, with a real access check.
class CHidapiBackend final : public CHidBackend
{
public:
    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId,
                                         std::uint16_t version) override;
    std::unique_ptr<CHidDevice> Open(const std::string& path) override;
    bool IsPresent(const std::string& path) override;
    bool IsDenied(const std::string& path) override;
};
