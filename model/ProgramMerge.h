// What the user edited while the processor was asked for its program, kept on top of the program it sent.
//
// The program the screen shows is taken as a device image when the read is queued; when the answer comes,
// every field of the image that now differs from it is the user's, and every other field is the
// processor's. A value changed and changed back is the processor's. Fields are whole values: a name, a
// 16-bit word (frequency, width, gain, limiter threshold, delay), a byte, or one half of the source selector.
#pragma once

#include "model/DeviceImage.h"

class CAudio_Data;

// The device image of the program as the screen shows it: each crossover at its set frequency, not at the
// frequency last sent on its way there. The program name bytes are those of the program's image.
DevicePreset ShownImage(CAudio_Data& data);

// Loads `received` with the user's fields (those of ShownImage that differ from `before`) in place of the
// processor's. Of the change flags, only those of the items that hold a user's field are raised, so that the
// change scan frames them from the merged values. A crossover frequency the user set steps there from the processor's frequency.
// Returns whether any field was the user's.
bool MergeProgram(CAudio_Data& data, const DevicePreset& before, const DevicePreset& received);
