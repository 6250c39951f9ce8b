// An in-process HID backend for tests. Each attached device has a device side: a callback that gets every
// output report written to it and returns the input reports it answers with (64 bytes each, as Linux hands
// them over). Reads wait for queued input reports; removal makes open devices fail their reads (-1) and the
// path vanish. All members are thread-safe; the device side is called on the writer's thread, unlocked.
#pragma once

#include "platform/HidDevice.h"

#include <functional>
#include <span>

class CFakeHidBackend final : public CHidBackend
{
public:
    using Report = std::vector<std::uint8_t>;
    using DeviceSide = std::function<std::vector<Report>(std::span<const std::uint8_t> outputReport)>;

    CFakeHidBackend();
    ~CFakeHidBackend() override;

    // Makes a device present at info.path; replaces one with the same path.
    void Attach(const HidDeviceInfo& info, DeviceSide side = {});
    // Unplugs it: the path vanishes, reads on open handles return -1, writes fail.
    void Remove(const std::string& path);
    // Queues an input report on every open handle of the path, as if the device sent it unasked.
    void PushInput(const std::string& path, const Report& report);
    // Keeps the path present but refuses to open it, as a hidraw node without access rights does.
    void Deny(const std::string& path);
    // How many times the path was opened (a reopen counts).
    int OpenCount(const std::string& path) const;

    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId,
                                         std::uint16_t version) override;
    std::unique_ptr<CHidDevice> Open(const std::string& path) override;
    bool IsPresent(const std::string& path) override;
    bool IsDenied(const std::string& path) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
