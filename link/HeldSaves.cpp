#include "link/HeldSaves.h"

#include "link/Command.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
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

void CHeldSaves::Add(CSendDataQueue::Place place, int group, ShownProgram shown, std::shared_ptr<const ReadRecord> read)
{
    if (m_saves.empty())
        m_read = std::move(read);
    m_saves.push_back({place, group, std::move(shown)});
}

int CHeldSaves::Drop()
{
    const auto downloads = std::count_if(m_saves.begin(), m_saves.end(), [](const Save& s) { return s.group == 0; });
    m_saves.clear();
    return static_cast<int>(downloads);
}

CHeldSaves::Released CHeldSaves::Release(CCommand& command, CAudio_Data& data, const DevicePreset* answer)
{
    Walk walk{answer ? *answer : m_read->shown.image};
    // As the program reads it: a field out of its range reads as its bound, and is compared so.
    const auto received = std::make_unique<CAudio_Data>();
    received->LoadDevicePreset(walk.received);
    walk.out.holds.image = ShownState(*received).image;
    command.ReleaseWaiting(
        [&](CSendDataQueue::Place place) {
            const auto save =
                std::find_if(m_saves.begin(), m_saves.end(), [place](const Save& s) { return s.place == place; });
            return save == m_saves.end() ? CSendDataQueue::Frames{} : FramesOf(*save, walk, data, command.NextSerial());
        },
        [&walk](const CSendData& frame) { Passing(frame, walk); });
    m_saves.clear();
    return std::move(walk.out);
}

void CHeldSaves::Passing(const CSendData& frame, Walk& walk)
{
    const std::vector<BYTE>& f = frame.GetFrame();
    if (f.size() < static_cast<std::size_t>(kFrameOverhead))
        return;
    Holds& holds = walk.out.holds;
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
        walk.behindFile = true;
    } else if (f[kFrameOffCommand] == CMD_WRITE_BLOCK && f[kFrameOffBlock] == BLOCK_OUTPUT &&
               f[kFrameOffChannel] < kOutputCount && length >= kOutBlockSize) {
        std::copy_n(payload, kOutBlockSize, holds.image.begin() + OutBlockOffset(f[kFrameOffChannel]));
    }
}

CSendDataQueue::Frames CHeldSaves::FramesOf(const Save& save, Walk& walk, CAudio_Data& data,
                                            std::uint64_t firstSerial) const
{
    Holds& holds = walk.out.holds;
    CSendDataQueue::Frames frames;
    // Behind a call the processor will hold the called program, which is what the screen stands for.
    if (holds.program) {
        const auto program = std::make_unique<CAudio_Data>();
        if (walk.behindFile) {
            program->LoadDevicePreset(save.shown.image);
        } else {
            m_read->Replay(*program, walk.received, save.shown, save.place);
        }
        if (save.group == 0) {
            // The download of the edited program carries it whole.
            if (auto source = BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_SOURCE, 0)) {
                source->SetLongWait(true);
                frames.push_back(std::move(source));
            }
            if (auto image = LastWrite(BuildCommandFrame(*program, CMD_WRITE_PRESET, BLOCK_PROGRAM, 0, 0, 0)))
                frames.push_back(std::move(image));
            holds.effect = true;
        } else {
            FlagDifferences(*program, holds.image, holds.effect);
            if (!holds.effect)
                ClearEffectChangeFlags(*program->GetEffectData(0));
            frames = TakePendingChangeFrames(*program);
        }
        const DevicePreset now = ShownState(*program).image;
        std::copy_n(now.begin(), kDevicePresetPayloadSize, holds.image.begin());
    }
    if (save.group != 0)
        frames.push_back(LastWrite(BuildCommandFrame(data, CMD_SAVE_PRESET, BLOCK_PROGRAM, save.group, 0, 0)));
    else if (!frames.empty())
        walk.out.downloads.emplace_back(firstSerial, firstSerial + frames.size());
    return frames;
}
