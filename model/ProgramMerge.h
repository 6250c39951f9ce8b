// What the user edited while the processor was asked for its program, kept on top of the program it sent.
//
// The program the screen shows is taken when the read is queued; when the answer comes, every field that now
// differs from it is the user's, and every other field is the processor's. A value changed and changed back
// is the processor's. Fields are whole values: a name, a 16-bit word (frequency, width, gain, limiter
// threshold, delay), a byte, or one half of the source selector. A band's gain is held apart from its two
// bypass switches, which the image cannot tell from a gain of 0 dB.
#pragma once

#include "model/DeviceImage.h"

#include <vector>

class CAudio_Data;

// Of a band, what its image record cannot hold: the gain beneath a bypass and the switches that bypass it.
struct BandHold
{
    int storedGain = 0;     // gain index, bypassed or not
    bool bypass = false;    // the band's own bypass
    bool allBypass = false; // its channel's All Bypass
};

// The program as the screen shows it.
struct ShownProgram
{
    // The device image with each crossover at its set frequency, not at the frequency last sent on its way
    // there; the program name bytes are those of the program's image.
    DevicePreset image{};
    std::vector<BandHold> bands{}; // every band, channel by channel in the order of the image
};

ShownProgram ShownState(CAudio_Data& data);
// A device image as the program reads it: a field out of its range reads as its bound.
DevicePreset ShownImageOf(const DevicePreset& image);

// Loads `received` with the user's fields (those of ShownState that differ from `before`, a ShownState of the
// same program) in place of the processor's. Of the change flags, only those of the items that hold a user's
// field are raised, so that the change scan frames them from the merged values. A crossover frequency the
// user set steps there from the processor's frequency. A bypass the user switched keeps the processor's gain
// beneath it, so that switching it off brings that gain back; a gain the user set keeps the band's bypass as
// the user left it.
// `sent`: what the screen showed at earlier moments since `before` whose program went to the processor (a save
// asked while the read was awaited); a field that differed from `before` then is the user's too, even where it
// was changed back since, because the processor holds what went out.
// Returns whether any field was the user's.
bool MergeProgram(CAudio_Data& data, const ShownProgram& before, const DevicePreset& received,
                  const std::vector<ShownProgram>& sent = {});
// The same with `now` in place of what `data` shows: `data` may be a scratch program.
bool MergeShown(CAudio_Data& data, const ShownProgram& before, const ShownProgram& now, const DevicePreset& received,
                const std::vector<ShownProgram>& sent = {});
// The same for the effect channel alone (what an effect preset brings): the other channels, their values and
// their change flags stay as they are.
bool MergeEffect(CAudio_Data& data, const ShownProgram& before, const DevicePreset& received);

// The change flags of `data` raised for exactly the items that differ from what `holds`, the program the
// processor holds, has in them, and lowered for the rest: what the processor already holds does not go out
// again. Crossovers compare at their set frequencies, and one that differs steps there from the frequency
// `holds` has. The effect's flags stay as they are unless `withEffect`.
void FlagDifferences(CAudio_Data& data, const DevicePreset& holds, bool withEffect = true);
