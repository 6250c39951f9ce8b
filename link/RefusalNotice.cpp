/*
 * Turns each frame that leaves the send queue into at most one refusal message. KeyOf sorts a
 * finished frame into a kind of request, and the notice table says whether that kind folds many
 * frames into one message and gives its English and Chinese texts. OnHeadFinished first ages the
 * runs: owed edits that have been framed get an end, and runs whose frames have all left are
 * dropped. It then folds a refusal into a live run, holds its text while a box is open, or returns
 * it and opens the box. OnBoxClosed closes the shown runs at the current serial and returns
 * everything held as one joined text.
 */
#include "link/RefusalNotice.h"

#include "model/DeviceFrame.h"
#include "model/SystemTables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Request = CRefusalNotice::Request;

struct Notice
{
    Request request;
    bool folds;          // a request of many frames: one message for all of them
    const char* english; // "%s %d" stand for the preset group, as NameOfPresetGroup names it
    const char* chinese;
};

// There is no row for Untold, so NoticeOf finds nothing for it and that kind is never told. Edit
// through WriteGroups fold; the one-frame requests do not.
constexpr std::array<Notice, 9> kNotices{{
    {Request::Edit, true, "The device refused a change: the screen and the device may now differ!",
     "机器拒绝了修改，屏幕与机器的数据可能已不一致!"},
    {Request::Setting, true, "The device refused a system setting!", "机器拒绝了系统设置!"},
    {Request::ReadSettings, true, "The device refused to send its settings!", "机器拒绝发送它的设置!"},
    {Request::ReadGroups, true, "The device refused to send its preset groups!", "机器拒绝发送预置组!"},
    {Request::WriteGroups, true, "The device refused the preset groups!", "机器拒绝接收预置组!"},
    {Request::Call, false, "The device refused to call %s %d!", "机器拒绝调用第%d组%s!"},
    {Request::Save, false, "The device refused to save %s %d!", "机器拒绝保存第%d组%s!"},
    {Request::EffectPreset, false, "The device refused the effect preset!", "机器拒绝了效果预置!"},
    {Request::OutputLink, false, "The device refused the linked output!", "机器拒绝了输出联调!"},
}};

// Searches the rows in order; a null result means the kind has no message.
const Notice* NoticeOf(Request r)
{
    for (const Notice& n : kNotices)
        if (n.request == r)
            return &n;
    return nullptr;
}

// The text with the group's name and number put in, for the requests that name one.
std::string WithGroup(std::string text, const char* name, int number)
{
    // Each mark is replaced once, at its first occurrence, so the order of "%s" and "%d" in a text
    // does not matter. A text with neither mark comes back unchanged: "save %s %d" with name X and
    // 3 gives "save X 3".
    for (const auto& [mark, with] : {std::pair{"%s", std::string(name)}, std::pair{"%d", std::to_string(number)}})
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, 2, with);
    return text;
}

ChangeItem ItemOf(const HeadFinished& f) { return {f.block, f.channel, f.item}; }

} // namespace

CRefusalNotice::Key CRefusalNotice::KeyOf(const HeadFinished& f)
{
    switch (f.command) {
    case CMD_WRITE_ITEM:
        // Writes to the blocks from BLOCK_IN_AB to BLOCK_OUTPUT are the user's edits and writes to
        // BLOCK_NAME are group writes. Any other item write is a system setting, except the device
        // ID, which is Untold.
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
    // Writing preset 0 is Untold. Reading preset 0 counts as reading settings, and any other
    // preset as reading groups.
    case CMD_WRITE_PRESET: return {f.preset == 0 ? Request::Untold : Request::WriteGroups};
    case CMD_READ_PRESET: return {f.preset == 0 ? Request::ReadSettings : Request::ReadGroups};
    default: return {Request::Untold};
    }
}

bool CRefusalNotice::Run::Takes(const HeadFinished& f) const
{
    // While a run is Held or Shown, every refusal of its kind is its own.
    if (phase != Phase::Closed)
        return true;
    // Once closed, a frame belongs to the run if it was queued before the close, or if it is a
    // frame of an owed item that is not yet framed in full or was queued before that item's end.
    // With end 40 and an owed item ended at 55: serial 38 is taken, a frame of that item at 50 is
    // taken, one at 60 is not.
    return f.serial < end || std::any_of(owed.begin(), owed.end(), [&](const Owed& o) {
               return o.item == ItemOf(f) && (!o.end || f.serial < *o.end);
           });
}

bool CRefusalNotice::Run::EndsBefore(const HeadFinished& f) const
{
    if (phase != Phase::Closed)
        return false;
    std::uint64_t last = end;
    for (const Owed& o : owed) {
        // An owed edit that is still unframed may bring more frames, so the run cannot end yet.
        if (!o.end)
            return false;
        last = std::max(last, *o.end);
    }
    // Frames leave in order, so once a frame at or past the largest end leaves, the run is done.
    // With end 40 and an owed end of 55, a frame at 55 ends the run and a frame at 54 does not.
    return f.serial >= last;
}

std::optional<CRefusalNotice::Text> CRefusalNotice::OnHeadFinished(const HeadFinished& f, const Outstanding& now,
                                                                   bool toldElsewhere)
{
    // An owed edit no longer waiting has been framed: its frames are all queued by now.
    for (Run& run : m_runs)
        for (Run::Owed& o : run.owed)
            if (!o.end && std::find(now.unframed.begin(), now.unframed.end(), o.item) == now.unframed.end())
                o.end = now.nextSerial;
    // Frames leave the queue in the order they were queued: once one past a run's frames has left, so has
    // every frame of the run. A cleared queue took them all.
    const bool cleared = f.end == HeadEnd::Cleared;
    std::erase_if(m_runs, [&](const Run& r) { return (cleared && r.phase == Phase::Closed) || r.EndsBefore(f); });

    // A frame told elsewhere gets the Untold key, which has no notice, so it returns nothing. The
    // run aging above has still been done for it.
    const Key key = toldElsewhere ? Key{} : KeyOf(f);
    const Notice* notice = NoticeOf(key.request);
    // Only refusals are told; acknowledged, answered, dropped or cleared frames only age the runs.
    if (f.end != HeadEnd::Refused || !notice)
        return std::nullopt;
    // A refusal that a live run of its kind takes stays silent, because that run's message is
    // already shown or held.
    if (notice->folds &&
        std::any_of(m_runs.begin(), m_runs.end(), [&](const Run& r) { return r.request == key.request && r.Takes(f); }))
        return std::nullopt;
    const PresetGroupName group = NameOfPresetGroup(key.preset);
    Text text{WithGroup(notice->english, group.english, group.number),
              WithGroup(notice->chinese, group.chinese, group.number)};
    // The new run starts Held behind an open box, or Shown otherwise. Its end stays 0 until
    // OnBoxClosed sets it.
    if (notice->folds)
        m_runs.push_back(Run{key.request, m_boxOpen ? Phase::Held : Phase::Shown, 0, {}});
    if (m_boxOpen) {
        // Held texts are kept once per English text, so identical refusals appear only once in the
        // joint box.
        if (std::none_of(m_held.begin(), m_held.end(), [&](const Text& t) { return t.english == text.english; }))
            m_held.push_back(std::move(text));
        return std::nullopt;
    }
    // Every refusal from here until OnBoxClosed is held or folded, never returned.
    m_boxOpen = true;
    return text;
}

std::optional<CRefusalNotice::Text> CRefusalNotice::OnBoxClosed(const Outstanding& now)
{
    m_boxOpen = false;
    // Each shown run closes at nextSerial, which keeps it to the frames already queued. An Edit
    // run also owes the items the change scan has yet to frame.
    for (Run& run : m_runs)
        if (run.phase == Phase::Shown) {
            run.phase = Phase::Closed;
            run.end = now.nextSerial;
            // Only the edits made before the close are the run's; the user's next edit is a new thing.
            if (run.request == Request::Edit)
                for (const ChangeItem& item : now.unframed)
                    run.owed.push_back({item, std::nullopt});
        }
    // With nothing held, the box stays closed.
    if (m_held.empty())
        return std::nullopt;
    Text all;
    // The English and Chinese texts are joined separately, one refusal per line.
    for (const Text& t : m_held) {
        const char* sep = all.english.empty() ? "" : "\n";
        all.english += sep + t.english;
        all.chinese += sep + t.chinese;
    }
    m_held.clear();
    // The held runs' text is being shown now, so they become Shown and the box counts as open
    // again.
    for (Run& run : m_runs)
        if (run.phase == Phase::Held)
            run.phase = Phase::Shown;
    m_boxOpen = true;
    return all;
}
