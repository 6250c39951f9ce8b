// What each processor mode (system value byte kSysModeByte) holds back: a run of pages the user may not
// open, and for Dance and Cinema the microphone and effect volumes.
#pragma once

struct ModeRule
{
    int firstRefused; // the refused pages; an empty run when last < first
    int lastRefused;
    bool volumes;        // the microphone and effect volumes may be used
    const char* english; // the mode's name, shown when a page is refused
    const char* chinese;

    bool Refuses(int page) const { return page >= firstRefused && page <= lastRefused; }
};

// The rule of a mode 0-4; nullptr for any other value, which holds nothing back and changes nothing.
const ModeRule* ModeRuleOf(int mode);
