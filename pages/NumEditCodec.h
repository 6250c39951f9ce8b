// Text of a parameter index by display kind, and typed text back to an index: the arithmetic of the numeric
// edit, apart from any widget. The index meanings come from model/DataDefine.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Display kinds; the numbers are stored in page tables, so they are fixed.
enum NumKind : int {
    NumDelayMs = 0,      // delay index in milliseconds
    NumDelayMetres = 1,  // the same delay as a distance in metres
    NumDelayFeet = 2,    // ... in feet
    NumCentred = 3,      // (i - max / 2) x step
    NumInteger = 4,      // the index itself (band frequency); the text "OFF" is left alone
    NumAttack = 5,       // limiter attack, "0.3ms" ... "100ms"
    NumPageText = 6,     // the page writes the text (limiter release)
    NumTwentieths = 7,   // i x 0.05 + 0.05
    NumHighPass = 8,     // crossover frequency, upper bound 20000
    NumLowPass = 9,      // crossover frequency
    NumScaled = 10,      // i x step - offset, one decimal (band gain)
    NumQ = 11,           // band Q from the width index
    NumTemperature = 12, // "25C(77F)", display only
    NumPercent = 13,     // "50%"
    NumGate = 14,        // i - 100 dB
    NumTenths = 15,      // i x 0.1
    NumSeconds = 16,     // i x 0.1 s
    NumMs = 17,          // "120ms"
    NumScaled18 = 18,    // as 10
    NumScaledDbu = 19,   // as 10 with "dBu"
    NumScaledWhole = 20, // i x step - offset, whole numbers (output gain)
    NumScaledDb = 21,    // as 10 with "dB" (limiter threshold)
    NumKindCount = 22,
};

// What the edit knows about its value besides the index.
struct NumFormat
{
    int kind = 0;
    int min = 0;
    int max = 0;
    double step = 0.0;   // scaled kinds
    double offset = 0.0; // scaled kinds
};

// The leading number of a text as the C library reads it, without its locale: white space, sign, digits
// (and for the real form point and exponent). No number, or one that is not finite, reads as 0; an
// integer beyond int saturates.
double LeadingReal(std::string_view text);
int LeadingInt(std::string_view text);

// The text of an index; nothing for the kinds that write none (6, above 21) and for indices a kind's
// table does not hold.
std::optional<std::string> NumText(const NumFormat& format, int index);

// Leaving the box with `text` shown while the edit holds `index`.
struct NumLeave
{
    int index = 0;
    int messages = 0;      // "Out of Range" boxes to show, one per crossed bound
    bool reformat = false; // show the text of the new index
    bool notify = false;   // tell the parent
    bool clearModified = false;
};
NumLeave LeaveBox(const NumFormat& format, std::string_view text, int index, bool modified);

// The silent read of typed text: a number inside the kind's bounds becomes the index, anything else keeps
// `index`. Only the Q kind asks for a message when its number is outside.
struct NumParse
{
    int index = 0;
    bool message = false;
};
NumParse ParseSilently(const NumFormat& format, std::string_view text, int index);
