// Fuzz target for the byte-stream receiver: any bytes, cut at any point, must neither reach outside the
// buffers nor give a different result from the same bytes in one piece. The first input byte picks the cut.
#include "link/Command.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

struct Outcome
{
    DevicePreset received{};
    std::array<int, CCommand::kLevelCount> levels{};
    std::array<DevicePreset, kPresetCount> presets{};
    SysSettings settings{};
    std::array<std::uint16_t, kDeviceIdCount> ids{};
    PresetName currentName{};
    int queued = 0;
    int finished = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome Parse(std::span<const BYTE> bytes, std::size_t cut)
{
    g_aPresets = {};
    ResetSysSettings();
    g_szCurrentPresetName = {};
    Outcome out;
    CCommand cmd;
    cmd.SetHeadFinishedHook([&out](const HeadFinished&) { ++out.finished; });
    // A written head and one waiting behind it, so that head matching runs too.
    for (const BYTE command : {CMD_READ_LEVELS, CMD_WRITE_ITEM, CMD_READ_PRESET}) {
        auto record = MakeSendData({0, command, 0, 0, 0, 0}, std::vector<BYTE>(8));
        record->SetPending(command == CMD_READ_PRESET);
        cmd.AddCommand(std::move(record));
    }
    cmd.AssembleFrame(bytes.first(cut));
    cmd.AssembleFrame(bytes.subspan(cut));
    out.received = cmd.GetReceivedRecord();
    out.levels = cmd.GetLevels();
    out.presets = g_aPresets;
    out.settings = g_sysSettings;
    out.ids = g_aDeviceIds;
    out.currentName = g_szCurrentPresetName;
    out.queued = cmd.GetCount();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const BYTE> bytes(data + 1, size - 1);
    const std::size_t cut = bytes.empty() ? 0 : (data[0] * bytes.size()) / 255;
    if (!(Parse(bytes, bytes.size()) == Parse(bytes, cut)))
        std::abort();
    return 0;
}
