// The simulated processor behind a fake HID device: output reports written to the device go to the peer
// (report ID stripped), and its replies come back as 64-byte input reports, moved by a small thread so
// late replies arrive late. Tests reach the processor's state and faults through WithPeer.
#pragma once

#include "peer/PeerCore.h"
#include "peer/PeerInProcess.h"
#include "support/FakeHidBackend.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFakeUsbProcessor
{
public:
    static constexpr const char* kPath = "/dev/hidraw-sonavelt-test";

    explicit CFakeUsbProcessor(std::uint16_t vendor = 0x0483, std::uint16_t product = 0x5750,
                               std::uint16_t version = 0x0200)
            : m_core(1), m_adapter(m_core)
    {
        m_info = {kPath, vendor, product, version};
        Plug();
        m_mover = std::thread([this] { Move(); });
    }

    ~CFakeUsbProcessor()
    {
        m_stop = true;
        m_mover.join();
    }

    CFakeUsbProcessor(const CFakeUsbProcessor&) = delete;
    CFakeUsbProcessor& operator=(const CFakeUsbProcessor&) = delete;

    CFakeHidBackend& Backend() { return m_backend; }

    // Makes this device the process's HID backend until the guard goes (for code that takes HidBackend()).
    class BackendGuard
    {
    public:
        explicit BackendGuard(CFakeUsbProcessor& device) { SetHidBackend(std::make_unique<Forward>(device.m_backend)); }
        ~BackendGuard() { SetHidBackend(nullptr); }
        BackendGuard(const BackendGuard&) = delete;
        BackendGuard& operator=(const BackendGuard&) = delete;

    private:
        struct Forward final : CHidBackend
        {
            explicit Forward(CHidBackend& to) : m_to(to) {}
            std::vector<HidDeviceInfo> Enumerate(std::uint16_t v, std::uint16_t p, std::uint16_t r) override
            {
                return m_to.Enumerate(v, p, r);
            }
            std::unique_ptr<CHidDevice> Open(const std::string& path) override { return m_to.Open(path); }
            bool IsPresent(const std::string& path) override { return m_to.IsPresent(path); }
            bool IsDenied(const std::string& path) override { return m_to.IsDenied(path); }
            CHidBackend& m_to;
        };
    };

    // Runs f(peer::CPeerCore&) under the adapter's lock.
    template <typename F>
    auto WithPeer(F&& f)
    {
        return m_adapter.WithEndpoint([&](peer::IPeerEndpoint& e) { return f(static_cast<peer::CPeerCore&>(e)); });
    }

    // Unplugs the device (reads fail, the path vanishes) or plugs it back in.
    void Remove() { m_backend.Remove(kPath); }
    void Plug()
    {
        m_backend.Attach(m_info, [this](std::span<const std::uint8_t> report) {
            {
                const std::lock_guard guard(m_lock);
                m_reports.emplace_back(report.begin(), report.end());
            }
            if (report.size() > 1)
                m_adapter.WriteReport(report.subspan(1));
            return TakeInterjection(report);
        });
    }

    // The first output report for which `answer` returns reports is answered with them at once, on the handle
    // that wrote it, ahead of anything the processor sends: a device's own stray input, in a set order.
    using Interjection = std::function<std::vector<CFakeHidBackend::Report>(std::span<const std::uint8_t> report)>;
    void InterjectOnce(Interjection answer)
    {
        const std::lock_guard guard(m_lock);
        m_interjection = std::move(answer);
    }

    int OpenCount() const { return m_backend.OpenCount(kPath); }
    // Every output report written so far, report ID included.
    std::vector<std::vector<std::uint8_t>> Reports() const
    {
        const std::lock_guard guard(m_lock);
        return m_reports;
    }
    void ClearReports()
    {
        const std::lock_guard guard(m_lock);
        m_reports.clear();
    }
    // Valid frames the processor received, in order.
    std::vector<peer::PeerFrame> Received()
    {
        return WithPeer([](peer::CPeerCore& core) { return core.Received(); });
    }

private:
    std::vector<CFakeHidBackend::Report> TakeInterjection(std::span<const std::uint8_t> report)
    {
        const std::lock_guard guard(m_lock);
        if (!m_interjection)
            return {};
        auto answer = m_interjection(report);
        if (!answer.empty())
            m_interjection = nullptr;
        return answer;
    }

    void Move()
    {
        while (!m_stop) {
            if (auto r = m_adapter.WaitReport(std::chrono::milliseconds(20)))
                m_backend.PushInput(kPath, CFakeHidBackend::Report(r->begin(), r->end()));
        }
    }

    HidDeviceInfo m_info;
    peer::CPeerCore m_core;
    peer::CPeerInProcess m_adapter;
    CFakeHidBackend m_backend;
    mutable std::mutex m_lock;
    std::vector<std::vector<std::uint8_t>> m_reports;
    Interjection m_interjection;
    std::atomic<bool> m_stop{false};
    std::thread m_mover;
};
