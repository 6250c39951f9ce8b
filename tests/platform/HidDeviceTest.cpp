/*
 * Tests the fake HID backend that stands in for real devices, then the global backend switch and
 * the hidapi backend's refusal of an absent path. A fake device is registered with Attach,
 * together with an optional responder that sees each output report written to an open handle and
 * returns input reports queued for Read. PushInput queues a report without any write. Remove takes
 * the device away: it fails a Read already waiting on another thread and any later use of a
 * handle. Each test makes its own backend, except the switch test, which must put hidapi back.
 */
#include "support/FakeHidBackend.h"
#include "platform/HidapiBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

constexpr std::uint16_t kVendor = 0x0483, kProduct = 0x5750, kVersion = 0x0200;

// Every byte is fill, so buf[0] and buf[63] both show which queued report a Read returned.
CFakeHidBackend::Report Input(std::uint8_t fill) { return CFakeHidBackend::Report(CHidDevice::kInputReportSize, fill); }

std::array<std::uint8_t, CHidDevice::kOutputReportSize> Output(std::uint8_t first)
{
    // Byte 0 stays zero; byte 1 carries the marker the responders check as report[1].
    std::array<std::uint8_t, CHidDevice::kOutputReportSize> r{};
    r[1] = first;
    return r;
}

TEST(FakeHid, EnumeratesOnlyTheExactVendorProductAndVersion)
{
    CFakeHidBackend hid;
    // Each of these four differs from the wanted triple in one field (version, product, vendor),
    // except hidraw5, which matches all three.
    hid.Attach({"/dev/hidraw3", kVendor, kProduct, 0x0100});
    hid.Attach({"/dev/hidraw4", kVendor, 0x5740, kVersion});
    hid.Attach({"/dev/hidraw5", kVendor, kProduct, kVersion});
    hid.Attach({"/dev/hidraw6", 0x1234, kProduct, kVersion});
    const auto found = hid.Enumerate(kVendor, kProduct, kVersion);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "/dev/hidraw5");
    // A path that was never attached opens to nullptr rather than to a dead handle.
    EXPECT_EQ(hid.Open("/dev/hidraw9"), nullptr);
}

TEST(FakeHid, DeviceSideSeesEachOutputReportAndItsAnswersAreReadInOrder)
{
    CFakeHidBackend hid;
    std::vector<CFakeHidBackend::Report> seen;
    // Only the 0x5A marker gets answers, two of them, so after both writes exactly two reads
    // return data and the third times out.
    hid.Attach({"/dev/hidraw0", kVendor, kProduct, kVersion}, [&](std::span<const std::uint8_t> report) {
        seen.emplace_back(report.begin(), report.end());
        if (report[1] == 0x5A)
            return std::vector<CFakeHidBackend::Report>{Input(1), Input(2)};
        return std::vector<CFakeHidBackend::Report>{};
    });
    auto dev = hid.Open("/dev/hidraw0");
    ASSERT_NE(dev, nullptr);

    const auto first = Output(0x33);
    // Write returns the full output report size, 65, not the 64 payload bytes.
    EXPECT_EQ(dev->Write(first.data(), first.size()), 65);
    const auto second = Output(0x5A);
    EXPECT_EQ(dev->Write(second.data(), second.size()), 65);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], CFakeHidBackend::Report(first.begin(), first.end()));

    std::uint8_t buf[65] = {};
    // A 65-byte buffer still reads 64, the length of the report rather than of the buffer.
    EXPECT_EQ(dev->Read(buf, sizeof buf, 1000), 64);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(dev->Read(buf, sizeof buf, 1000), 64);
    EXPECT_EQ(buf[63], 2);
    EXPECT_EQ(dev->Read(buf, sizeof buf, 20), 0); // time-out, not an error

    hid.PushInput("/dev/hidraw0", Input(7));
    EXPECT_EQ(dev->Read(buf, 10, 1000), 10); // a short buffer gets the report's start
    EXPECT_EQ(buf[9], 7);
}

TEST(FakeHid, RemovalFailsReadsIncludingOneWaitingOnAnotherThread)
{
    CFakeHidBackend hid;
    hid.Attach({"/dev/hidraw1", kVendor, kProduct, kVersion});
    auto dev = hid.Open("/dev/hidraw1");
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(hid.IsPresent("/dev/hidraw1"));

    // Starting at 1 means a -1 afterwards can only come from Read itself failing.
    std::atomic<int> result{1};
    std::thread reader([&] {
        std::uint8_t buf[64];
        result = dev->Read(buf, sizeof buf, -1); // waits without bound until something happens
    });
    // Remove may run before or after the reader starts waiting; in either case the Read must fail,
    // or join never returns.
    hid.Remove("/dev/hidraw1");
    reader.join();
    EXPECT_EQ(result.load(), -1);

    EXPECT_FALSE(hid.IsPresent("/dev/hidraw1"));
    EXPECT_TRUE(hid.Enumerate(kVendor, kProduct, kVersion).empty());
    EXPECT_EQ(hid.Open("/dev/hidraw1"), nullptr);
    const auto r = Output(1);
    // The handle opened earlier stays dead after removal, so writes fail too.
    EXPECT_EQ(dev->Write(r.data(), r.size()), -1);
}

TEST(FakeHid, ReopenGivesAFreshHandleAndIsCounted)
{
    CFakeHidBackend hid;
    hid.Attach({"/dev/hidraw2", kVendor, kProduct, kVersion},
               [](std::span<const std::uint8_t>) { return std::vector<CFakeHidBackend::Report>{Input(9)}; });
    auto dev = hid.Open("/dev/hidraw2");
    const auto r = Output(1);
    dev->Write(r.data(), r.size());
    dev->Close();
    std::uint8_t buf[64];
    // After Close the same handle fails with -1 instead of timing out with 0, even though an
    // answer is queued.
    EXPECT_EQ(dev->Read(buf, sizeof buf, 10), -1);

    dev = hid.Open("/dev/hidraw2");
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->Read(buf, sizeof buf, 10), 0); // the old handle's answer is gone with it
    // Every successful Open of the path counts, so one reopen gives 2.
    EXPECT_EQ(hid.OpenCount("/dev/hidraw2"), 2);
}

TEST(HidBackend, ReplaceableAndRestoredToHidapi)
{
    auto fake = std::make_unique<CFakeHidBackend>();
    fake->Attach({"/dev/hidraw7", kVendor, kProduct, kVersion});
    // SetHidBackend hands back the backend it replaces, which by default is the hidapi one.
    auto previous = SetHidBackend(std::move(fake));
    EXPECT_NE(dynamic_cast<CHidapiBackend*>(previous.get()), nullptr);
    EXPECT_EQ(HidBackend().Enumerate(kVendor, kProduct, kVersion).size(), 1u);
    // Passing nullptr restores hidapi; without it, later tests would still see the fake.
    SetHidBackend(nullptr);
    EXPECT_NE(dynamic_cast<CHidapiBackend*>(&HidBackend()), nullptr);
}

TEST(HidBackend, HidapiRefusesAPathThatIsNotThere)
{
    CHidapiBackend hid;
    EXPECT_EQ(hid.Open("/dev/sonavelt-no-such-hidraw"), nullptr);
    EXPECT_FALSE(hid.IsPresent("/dev/sonavelt-no-such-hidraw"));
}

} // namespace
