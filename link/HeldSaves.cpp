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

// The pairs linked at the save and not at the read: the second takes the first's values, as linking does.
void LinkAsAtTheSave(CAudio_Data& program, const std::array<int, 8>& links, const std::array<int, 8>& atRead)
{
    for (int b = 0; b < kOutputCount; ++b) {
        const int group = links[static_cast<std::size_t>(b)];
        if (group == b || group == atRead[static_cast<std::size_t>(b)])
            continue;
        for (int i = 0; i < kOutputCount; ++i)
            if (i != b && links[static_cast<std::size_t>(i)] == group) {
                program.GetOutData(b)->CopyFrom(*program.GetOutData(i));
                break;
            }
    }
}

} // namespace

void CHeldSaves::Add(CSendDataQueue::Place place, int group, ShownProgram shown, const std::array<int, 8>& links,
                     const CProgramGate::Picture& read)
{
    if (m_saves.empty())
        m_read = read;
    m_saves.push_back({place, group, std::move(shown), links});
}

int CHeldSaves::Drop()
{
    const auto downloads = std::count_if(m_saves.begin(), m_saves.end(), [](const Save& s) { return s.group == 0; });
    m_saves.clear();
    return static_cast<int>(downloads);
}

CHeldSaves::Released CHeldSaves::Release(CCommand& command, CAudio_Data& data, const DevicePreset* answer)
{
    Walk walk{answer ? *answer : m_read.shown.image};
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
            MergeShown(*program, m_read.shown, save.shown, walk.received, walk.sent);
            LinkAsAtTheSave(*program, save.links, m_read.links);
            walk.sent.push_back(save.shown);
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
