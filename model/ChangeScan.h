// The change scan: the send pumps ask the program for one frame at a time. Edits only raise flags; the scan
// frames the first raised item in a fixed order, or a level request when nothing is raised, so the link
// always has traffic and changes reach the processor one 8-byte item at a time.
#pragma once

#include "model/SendData.h"

#include <memory>
#include <vector>

class CAudio_Data;
class CAudio_EffectData;

// One frame, never null: the write of the first raised item (its flag cleared first, crossovers stepped one
// octave toward their set frequency), or the level request. Order: inputs A, B, C, the effect, outputs 1-8.
std::unique_ptr<CSendData> GetNextChangeFrame(CAudio_Data& data);

// Whether an edit still waits to be framed: a raised flag that the scan would frame.
bool HasPendingChanges(const CAudio_Data& data);

// Every frame the scan has still to give at once, in its order (every crossover step among them), leaving
// nothing raised: for what must reach the processor before a request queued right behind them.
std::vector<std::unique_ptr<CSendData>> TakePendingChangeFrames(CAudio_Data& data);

// Where the frame of a raised item goes: its block, the frame's channel byte and its item.
struct ChangeItem
{
    int block = 0;
    int channel = 0;
    int item = 0;
    bool operator==(const ChangeItem&) const = default;
};
// Every item still to be framed, in scan order, each once: the edits not yet sent, a crossover until its
// last step is framed.
std::vector<ChangeItem> PendingItems(const CAudio_Data& data);

// Drops every pending change (a link has just opened or the USB link was lost). A crossover still on its
// way to its set frequency takes one more step and stays flagged.
void ClearChangeFlags(CAudio_Data& data);

// The same for the effect alone.
void ClearEffectChangeFlags(CAudio_EffectData& fx);
