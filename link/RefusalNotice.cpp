#include "link/RefusalNotice.h"

#include "model/DeviceFrame.h"

#include <algorithm>
#include <array>

namespace {

using Request = CRefusalNotice::Request;

struct Notice
{
    Request request;
    bool folds;          // a request of many frames: one message for all of them
    const char* english; // "%d" stands for the preset group
    const char* chinese;
};

constexpr std::array<Notice, 9> kNotices{{
    {Request::Edit, true, "The device refused a change: the screen and the device may now differ!",
     "机器拒绝了修改，屏幕与机器的数据可能已不一致!"},
    {Request::Setting, true, "The device refused a system setting!", "机器拒绝了系统设置!"},
    {Request::ReadSettings, true, "The device refused to send its settings!", "机器拒绝发送它的设置!"},
    {Request::ReadGroups, true, "The device refused to send its preset groups!", "机器拒绝发送预置组!"},
    {Request::WriteGroups, true, "The device refused the preset groups!", "机器拒绝接收预置组!"},
    {Request::Call, false, "The device refused to call preset group %d!", "机器拒绝调用第%d组预置!"},
    {Request::Save, false, "The device refused to save preset group %d!", "机器拒绝保存第%d组预置!"},
    {Request::EffectPreset, false, "The device refused the effect preset!", "机器拒绝了效果预置!"},
    {Request::OutputLink, false, "The device refused the linked output!", "机器拒绝了输出联调!"},
}};

const Notice* NoticeOf(Request r)
{
    for (const Notice& n : kNotices)
        if (n.request == r)
            return &n;
    return nullptr;
}

std::string WithGroup(std::string text, int group)
{
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(group));
    return text;
}

} // namespace

CRefusalNotice::Key CRefusalNotice::KeyOf(const HeadFinished& f)
{
    switch (f.command) {
    case CMD_WRITE_ITEM:
        if (f.block >= BLOCK_IN_AB && f.block <= BLOCK_OUTPUT)
            return {Request::Edit};
        if (f.block == BLOCK_NAME)
            return {Request::WriteGroups};
        return {f.item == ITEM_DEVICE_ID ? Request::Untold : Request::Setting};
    case CMD_READ_ITEM: return {Request::ReadSettings};
    case CMD_WRITE_BLOCK: return {Request::OutputLink};
    case CMD_EFFECT_PRESET: return {Request::EffectPreset, f.preset};
    case CMD_SAVE_PRESET: return {Request::Save, f.preset};
    case CMD_RECALL_PRESET: return {Request::Call, f.preset};
    case CMD_WRITE_PRESET: return {f.preset == 0 ? Request::Untold : Request::WriteGroups};
    case CMD_READ_PRESET: return {f.preset == 0 ? Request::ReadSettings : Request::ReadGroups};
    default: return {Request::Untold};
    }
}

CRefusalNotice::Run* CRefusalNotice::RunOf(Request r)
{
    for (Run& run : m_runs)
        if (run.request == r)
            return &run;
    return nullptr;
}

std::optional<CRefusalNotice::Text> CRefusalNotice::OnHeadFinished(const HeadFinished& f, const Outstanding& now,
                                                                   bool toldElsewhere)
{
    // Frames leave the queue in the order they were queued: once one at or past a run's end has left, so
    // has every frame of the run. A cleared queue took them all.
    const bool cleared = f.end == HeadEnd::Cleared;
    std::erase_if(m_runs, [&](const Run& r) {
        const bool boxClosed = r.phase == Phase::Draining || r.phase == Phase::Ending;
        return boxClosed && (cleared || (r.phase == Phase::Ending && f.serial >= r.end));
    });

    std::optional<Text> told;
    const Key key = toldElsewhere ? Key{} : KeyOf(f);
    const Notice* notice = NoticeOf(key.request);
    if (f.end == HeadEnd::Refused && notice && !(notice->folds && RunOf(key.request))) {
        Text text{WithGroup(notice->english, key.preset), WithGroup(notice->chinese, key.preset)};
        if (notice->folds)
            m_runs.push_back(Run{key.request, m_boxOpen ? Phase::Held : Phase::Shown});
        if (m_boxOpen) {
            if (std::none_of(m_held.begin(), m_held.end(), [&](const Text& t) { return t.english == text.english; }))
                m_held.push_back(std::move(text));
        } else {
            m_boxOpen = true;
            told = std::move(text);
        }
    }
    // Edits made before a box closed are all framed: the run's last frame is queued.
    for (Run& run : m_runs)
        if (run.phase == Phase::Draining && !now.editsUnframed) {
            run.phase = Phase::Ending;
            run.end = now.nextSerial;
        }
    return told;
}

std::optional<CRefusalNotice::Text> CRefusalNotice::OnBoxClosed(const Outstanding& now)
{
    m_boxOpen = false;
    for (Run& run : m_runs)
        if (run.phase == Phase::Shown) {
            const bool draining = run.request == Request::Edit && now.editsUnframed;
            run.phase = draining ? Phase::Draining : Phase::Ending;
            run.end = now.nextSerial;
        }
    if (m_held.empty())
        return std::nullopt;
    Text all;
    for (const Text& t : m_held) {
        const char* sep = all.english.empty() ? "" : "\n";
        all.english += sep + t.english;
        all.chinese += sep + t.chinese;
    }
    m_held.clear();
    for (Run& run : m_runs)
        if (run.phase == Phase::Held)
            run.phase = Phase::Shown;
    m_boxOpen = true;
    return all;
}
