#include "link/HeldSaves.h"

#include "link/Command.h"
#include "link/ProgramGate.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<CSendData> LastWrite(std::unique_ptr<CSendData> frame)
{
    if (frame)
        frame->SetLastWrite(true);
    return frame;
}

} // namespace

void CHeldSaves::KnownEffect(const DevicePreset& record, int preset)
{
    if (!m_base)
        return;
    std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize, m_base->begin() + kEffectBlockOffset);
    if (const BYTE mode = EverydayEffectMode(preset); mode != 0) {
        const auto program = std::make_unique<CAudio_Data>();
        program->LoadDevicePreset(*m_base);
        program->GetInData(kInputC)->SetEffectModeBytes(mode);
        m_base = ShownState(*program).image;
    }
}

int CHeldSaves::Drop()
{
    const auto downloads = std::count_if(m_saves.begin(), m_saves.end(), [](const Save& s) { return s.group == 0; });
    m_saves.clear();
    m_base.reset();
    return static_cast<int>(downloads);
}

CHeldSaves::Released CHeldSaves::ReleaseHeld(CCommand& command, CAudio_Data& data, const PictureOf& pictureOf)
{
    Released out;
    if (!m_base || m_saves.empty())
        return out;
    // A field out of its range reads as its bound, and is compared so.
    out.holds.image = ShownImageOf(*m_base);
    command.ReleaseHeld(
        [&](CSendDataQueue::Place place) -> std::optional<CSendDataQueue::Frames> {
            const auto save =
                std::find_if(m_saves.begin(), m_saves.end(), [place](const Save& s) { return s.place == place; });
            if (save == m_saves.end())
                return CSendDataQueue::Frames{};
            // Behind a call or an effect preset still to answer, what the save stands for is not known yet.
            if (!out.holds.program || !out.holds.effect)
                return std::nullopt;
            auto frames = FramesOf(*save, out, data, pictureOf(place), command.NextSerial());
            m_saves.erase(save);
            return frames;
        },
        [&out](const CSendData& frame) { Passing(frame, out.holds); });
    // What the processor holds from here on, but for what a call or an effect preset still waiting brings.
    m_base = out.holds.image;
    if (m_saves.empty())
        m_base.reset();
    return out;
}

void CHeldSaves::Passing(const CSendData& frame, Holds& holds)
{
    const std::vector<BYTE>& f = frame.GetFrame();
    const BYTE* payload = f.data() + kFrameHeaderSize;
    const std::size_t length = f.size() - static_cast<std::size_t>(kFrameOverhead);
    // A read of the current program changes nothing the processor holds.
    if (f[kFrameOffCommand] == CMD_READ_PRESET)
        return;
    switch (ReplacedBy(frame)) {
    case Replaces::Program: holds.program = holds.effect = false; return; // a call: its program is not known
    case Replaces::Effect: holds.effect = false; return;
    case Replaces::Nothing: break;
    }
    if (f[kFrameOffCommand] == CMD_WRITE_PRESET && f[kFrameOffPreset] == 0 && length >= kDevicePresetPayloadSize) {
        // The download of a program file: the processor holds the file.
        std::copy_n(payload, kDevicePresetPayloadSize, holds.image.begin());
        holds.program = holds.effect = true;
    } else if (f[kFrameOffCommand] == CMD_WRITE_BLOCK && f[kFrameOffBlock] == BLOCK_OUTPUT &&
               f[kFrameOffChannel] < kOutputCount && length >= kOutBlockSize) {
        std::copy_n(payload, kOutBlockSize, holds.image.begin() + OutBlockOffset(f[kFrameOffChannel]));
    }
}

CSendDataQueue::Frames CHeldSaves::FramesOf(const Save& save, Released& out, CAudio_Data& data,
                                            const ShownProgram& picture, std::uint64_t firstSerial) const
{
    Holds& holds = out.holds;
    CSendDataQueue::Frames frames;
    const auto program = std::make_unique<CAudio_Data>();
    program->LoadDevicePreset(picture.image);
    if (save.group == 0) {
        // The download of the edited program carries it whole.
        if (auto source = BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_SOURCE, 0)) {
            source->SetLongWait(true);
            frames.push_back(std::move(source));
        }
        if (auto image = LastWrite(BuildCommandFrame(*program, CMD_WRITE_PRESET, BLOCK_PROGRAM, 0, 0, 0)))
            frames.push_back(std::move(image));
        if (!frames.empty())
            out.downloads.emplace_back(firstSerial, firstSerial + frames.size());
    } else {
        FlagDifferences(*program, holds.image);
        frames = TakePendingChangeFrames(*program);
        frames.push_back(LastWrite(BuildCommandFrame(data, CMD_SAVE_PRESET, BLOCK_PROGRAM, save.group, 0, 0)));
    }
    const DevicePreset now = ShownState(*program).image;
    std::copy_n(now.begin(), kDevicePresetPayloadSize, holds.image.begin());
    return frames;
}
