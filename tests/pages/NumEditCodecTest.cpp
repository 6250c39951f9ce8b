/*
 * Tests the numeric edit codec as plain functions with no widgets. NumText turns an index into the
 * text a box shows, and LeadingReal and LeadingInt read the number at the start of a text.
 * LeaveBox decides what leaving a box does: the new index, how many messages, and whether to
 * notify the parent, reformat the text or clear the modified flag. ParseSilently reads a text back
 * to an index and reports whether a message would be due, without acting on it. Each NumFormat
 * joins a kind, an index range and an optional step and offset, and the range sets the bounds that
 * LeaveBox clamps to.
 */
#include "pages/NumEditCodec.h"

#include "model/DataDefine.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

// Fields in order are kind, min, max, step and offset; step and offset default to 0 for the kinds
// that take no scale.
NumFormat Fmt(int kind, int min, int max, double step = 0.0, double offset = 0.0)
{
    return {kind, min, max, step, offset};
}

// The formats the pages use, one per kind that reads text, over each kind's whole range.
const std::vector<NumFormat>& PageFormats()
{
    // Built on the first call and reused by later tests; the two NumCentred entries differ only in
    // max, one even and one odd.
    static const std::vector<NumFormat> formats = {
        Fmt(NumDelayMs, 0, kDelayMax),
        Fmt(NumDelayMetres, 0, kDelayMax),
        Fmt(NumDelayFeet, 0, kDelayMax),
        Fmt(NumCentred, 0, 300, 0.1),
        Fmt(NumCentred, 0, 301, 0.1),
        Fmt(NumInteger, kFreqMin, kFreqMax),
        Fmt(NumAttack, 0, kLimitAttackMax),
        Fmt(NumTwentieths, 0, 59),
        Fmt(NumHighPass, kFreqMin, kFreqMax),
        Fmt(NumLowPass, kFreqMin, kFreqMax),
        Fmt(NumScaled, 0, kEqGainMax, 0.1, 20),
        Fmt(NumQ, 0, kEqWidthMax),
        Fmt(NumPercent, 0, 99),
        Fmt(NumGate, 0, 100),
        Fmt(NumTenths, 0, 250),
        Fmt(NumSeconds, 0, 250),
        Fmt(NumMs, 0, 1000),
        Fmt(NumScaled18, 0, 300, 0.1, 20),
        Fmt(NumScaledDbu, 0, 300, 0.1, 20),
        Fmt(NumScaledWhole, 0, kChannelGainMax, 1, 40),
        Fmt(NumScaledDb, 0, kLimitThresholdMax, 0.5, 30),
    };
    // Every entry must give text for each index in its range, since the round-trip test calls
    // value() on it.
    return formats;
}

// The real read takes an exponent while the integer read stops at the point, so "  -1.5e1dB" gives
// -15 and -1. A comma ends the number ("1,5" reads 1), so no locale decimal sign applies.
// Non-finite results read as 0 but "1e999" still reads integer 1, and integers past int range
// saturate at INT_MAX or INT_MIN.
TEST(NumEditCodec, LeadingNumberIsReadWithoutLocaleAndNonFiniteReadsAsZero)
{
    struct Case
    {
        const char* text;
        double real;
        int integer;
    };
    const Case cases[] = {
        {"12ms", 12, 12},
        {"  -1.5e1dB", -15, -1},
        {"+7", 7, 7},
        {"+-3", 0, 0},
        {".5", 0.5, 0},
        {"12.7", 12.7, 12},
        {"", 0, 0},
        {"OFF", 0, 0},
        {"nan", 0, 0},
        {"inf", 0, 0},
        {"-Infinity", 0, 0},
        {"1e999", 0, 1},
        {"1,5", 1, 1},
        {"99999999999", 99999999999.0, INT_MAX},
        {"-99999999999", -99999999999.0, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingReal(c.text), c.real) << c.text;
        EXPECT_EQ(LeadingInt(c.text), c.integer) << c.text;
    }
}

// The scaled kinds follow index times step minus offset: 2 × 0.1 − 20 = −19.8, 40 × 1 − 40 = 0, 80
// × 0.5 − 30 = 10.0 with "dB". In these cases Delay ms climbs a whole millisecond per index from
// 476, Q falls as the index rises, and attack drops its decimals between indices 6 and 7.
TEST(NumEditCodec, TextsOfTheEdgeIndices)
{
    struct Case
    {
        NumFormat f;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {Fmt(NumDelayMs, 0, 566), 476, "9.996"},
        {Fmt(NumDelayMs, 0, 566), 477, "10.996"},
        {Fmt(NumDelayMs, 0, 566), 566, "99.996"},
        // Distances are those of the delay that is sent: 9.996 ms at index 476.
        {Fmt(NumDelayMetres, 0, 566), 476, "3.399"},
        {Fmt(NumDelayMetres, 0, 566), 477, "3.739"},
        {Fmt(NumDelayFeet, 0, 566), 475, "11.128"},
        {Fmt(NumDelayFeet, 0, 566), 476, "11.151"},
        {Fmt(NumScaled, 0, 300, 0.1, 20), 2, "-19.8"},
        {Fmt(NumScaled, 0, 300, 0.1, 20), 200, "0.0"},
        {Fmt(NumScaledWhole, 0, 50, 1, 40), 40, "0"},
        {Fmt(NumScaledDb, 0, 80, 0.5, 30), 80, "10.0dB"},
        {Fmt(NumScaledDbu, 0, 300, 0.1, 20), 0, "-20.0dBu"},
        {Fmt(NumQ, 0, 299), 0, "144.3"},
        {Fmt(NumQ, 0, 299), 99, "1.414"},
        {Fmt(NumQ, 0, 299), 299, "0.404"},
        {Fmt(NumAttack, 0, 106), 0, "0.3ms"},
        {Fmt(NumAttack, 0, 106), 6, "0.9ms"},
        {Fmt(NumAttack, 0, 106), 7, "1ms"},
        {Fmt(NumAttack, 0, 106), 106, "100ms"},
        {Fmt(NumGate, 0, 100), 0, "-100dB"},
        {Fmt(NumSeconds, 0, 100), 25, "2.5s"},
        {Fmt(NumPercent, 0, 99), 50, "50%"},
        {Fmt(NumMs, 0, 1000), 120, "120ms"},
        {Fmt(NumTemperature, 0, 200), 25, "25C(77F)"},
        {Fmt(NumTwentieths, 0, 59), 0, "0.05"},
        {Fmt(NumCentred, 0, 300, 0.1), 150, "0.0"},
        {Fmt(NumCentred, 0, 300, 0.1), 0, "-15.0"},
        {Fmt(NumInteger, 20, 20000), 1000, "1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumText(c.f, c.index).value_or("<none>"), c.text) << "kind " << c.f.kind << " index " << c.index;
    // The page's own text kind, the unknown kind 22 and an index one past max all give an empty
    // optional.
    EXPECT_FALSE(NumText(Fmt(NumPageText, 0, 5), 1));
    EXPECT_FALSE(NumText(Fmt(22, 0, 5), 1));
    EXPECT_FALSE(NumText(Fmt(NumQ, 0, 299), 300));
}

// With the box marked edited, text inside the range picks the nearest index, e.g. "10.4" ms lies
// 0.404 from 9.996 and 0.596 from 10.996, so 476. Text outside the range clamps to the nearer
// bound with exactly one message, whatever index the box held before.
TEST(NumEditCodec, TypedTextLeavingTheBox)
{
    struct Case
    {
        NumFormat f;
        const char* text;
        int from;
        int index;
        int messages;
    };
    // A text with no number, like "abc", reads as 0 and so clamps up to the minimum 20 with a
    // message.
    const Case cases[] = {
        {Fmt(NumDelayMs, 0, 566), "16.996", 0, 483, 0},
        {Fmt(NumDelayMs, 0, 566), "10.4", 0, 476, 0},
        {Fmt(NumDelayMs, 0, 566), "120", 0, 566, 1},
        {Fmt(NumDelayMs, 0, 566), "-1", 9, 0, 1},
        {Fmt(NumScaled, 0, 300, 0.1, 20), "-19.8", 0, 2, 0},
        {Fmt(NumScaled, 0, 300, 0.1, 20), "15", 0, 300, 1},
        {Fmt(NumScaled, 0, 300, 0.1, 20), "-30dB", 100, 0, 1},
        {Fmt(NumQ, 0, 299), "1.41", 0, 100, 0},
        {Fmt(NumQ, 0, 299), "500", 50, 0, 1},
        {Fmt(NumQ, 0, 299), "0.1", 50, 299, 1},
        {Fmt(NumAttack, 0, 106), "0.6", 50, 3, 0},
        {Fmt(NumAttack, 0, 106), "0.95", 50, 50, 0},
        {Fmt(NumAttack, 0, 106), "0.1", 50, 0, 1},
        {Fmt(NumAttack, 0, 106), "250ms", 50, 106, 1},
        {Fmt(NumAttack, 0, 106), "2.7", 50, 8, 0},
        {Fmt(NumInteger, 20, 20000), "25000", 100, 20000, 1},
        {Fmt(NumInteger, 20, 20000), "5", 100, 20, 1},
        {Fmt(NumInteger, 20, 20000), "abc", 100, 20, 1}, // no number reads as a typed 0
        {Fmt(NumHighPass, 20, 20000), "30000", 100, 20000, 1},
        {Fmt(NumGate, 0, 100), "-120", 50, 0, 1},
        {Fmt(NumGate, 0, 100), "-40dB", 50, 60, 0},
        {Fmt(NumTwentieths, 0, 59), "5", 10, 59, 1},
        {Fmt(NumSeconds, 0, 100), "2.3s", 0, 23, 0},
        {Fmt(NumScaledWhole, 0, 50, 1, 40), "-12", 40, 28, 0},
    };
    // The final true marks the box as edited; every case here must both notify and reformat.
    for (const Case& c : cases) {
        const NumLeave r = LeaveBox(c.f, c.text, c.from, true);
        EXPECT_EQ(r.index, c.index) << "kind " << c.f.kind << " text " << c.text;
        EXPECT_EQ(r.messages, c.messages) << "kind " << c.f.kind << " text " << c.text;
        EXPECT_TRUE(r.notify && r.reformat) << "kind " << c.f.kind;
    }
}

// Every text shown reads back as the index it came from: typed, left, and read silently, without a message.
TEST(NumEditCodec, EveryIndexRoundTripsThroughItsText)
{
    // Checks every index of every page format. A change to NumText, LeaveBox or ParseSilently that
    // makes any shown text read back as another index, or raise a message, fails here.
    for (const NumFormat& f : PageFormats()) {
        for (int i = f.min; i <= f.max; ++i) {
            const std::string text = NumText(f, i).value();
            // The box starts at the far end of the range, so a result that only kept the old index
            // cannot pass; at min it starts from max.
            const int other = i == f.min ? f.max : f.min;
            const NumLeave typed = LeaveBox(f, text, other, true);
            ASSERT_EQ(typed.index, i) << "kind " << f.kind << " text " << text;
            ASSERT_EQ(typed.messages, 0) << "kind " << f.kind << " text " << text;
            ASSERT_EQ(ParseSilently(f, text, other).index, i) << "kind " << f.kind << " text " << text;
            // Leaving an untouched box never complains or moves the value.
            const NumLeave untouched = LeaveBox(f, text, i, false);
            // Unedited, the old index and the text agree, so nothing may move and no message may
            // appear.
            ASSERT_EQ(untouched.index, i) << "kind " << f.kind;
            ASSERT_EQ(untouched.messages, 0) << "kind " << f.kind << " text " << text;
        }
    }
}

TEST(NumEditCodec, ModifiedFlagRulesByKindGroup)
{
    // Kind 0 reads its own text again every time and reformats; it tells the parent only of an edit.
    {
        // Unedited, the delay text is still read: "16.996" gives 483 although the box held 3, yet
        // nothing is notified.
        const NumLeave r = LeaveBox(Fmt(NumDelayMs, 0, 566), "16.996", 3, false);
        EXPECT_EQ(r.index, 483);
        EXPECT_TRUE(r.reformat);
        EXPECT_FALSE(r.notify);
        EXPECT_FALSE(r.clearModified);
    }
    // The distances do nothing unless edited, and clear the flag when they were.
    for (int kind : {int(NumDelayMetres), int(NumDelayFeet)}) {
        // "9999" is far past the range, yet an unedited distance box keeps 3 and stays silent.
        const NumLeave idle = LeaveBox(Fmt(kind, 0, 566), "9999", 3, false);
        EXPECT_EQ(idle.index, 3);
        EXPECT_EQ(idle.messages, 0);
        EXPECT_FALSE(idle.reformat || idle.notify || idle.clearModified);
        const NumLeave edited = LeaveBox(Fmt(kind, 0, 566), "1", 3, true);
        EXPECT_TRUE(edited.clearModified && edited.notify && edited.reformat);
    }
    // The frequency kinds take the number every time; the other clamped kinds only after an edit, but
    // complain about a text out of bounds every time.
    for (int kind : {int(NumInteger), int(NumHighPass), int(NumLowPass)}) {
        // Unedited frequency text "500" still becomes index 500, but quietly: no notify, reformat
        // or flag change.
        const NumLeave r = LeaveBox(Fmt(kind, 20, 20000), "500", 100, false);
        EXPECT_EQ(r.index, 500) << kind;
        EXPECT_FALSE(r.notify || r.reformat || r.clearModified) << kind;
    }
    for (const NumFormat& f : {Fmt(NumScaled, 0, 300, 0.1, 20), Fmt(NumPercent, 0, 99), Fmt(NumTenths, 0, 100),
                               Fmt(NumQ, 0, 299), Fmt(NumAttack, 0, 106)}) {
        // Text of index 5 in a box holding 7, unedited: the shown text is ignored and 7 stays.
        const NumLeave inside = LeaveBox(f, NumText(f, 5).value(), 7, false);
        EXPECT_EQ(inside.index, 7) << f.kind;
        EXPECT_FALSE(inside.notify || inside.reformat || inside.clearModified) << f.kind;
        // "100000" lies outside the bounds of each of these formats, so even an unedited box gives
        // one message while keeping 7.
        const NumLeave outside = LeaveBox(f, "100000", 7, false);
        EXPECT_EQ(outside.index, 7) << f.kind;
        EXPECT_EQ(outside.messages, 1) << f.kind;
        EXPECT_FALSE(outside.notify) << f.kind;
        const NumLeave edited = LeaveBox(f, NumText(f, 5).value(), 7, true);
        EXPECT_EQ(edited.index, 5) << f.kind;
        EXPECT_FALSE(edited.clearModified) << f.kind; // the next GetValue clears it
    }
    // "OFF" in a frequency box, the page's own texts and the display-only kind are left alone.
    EXPECT_EQ(LeaveBox(Fmt(NumInteger, 20, 20000), "OFF", 100, true).index, 100);
    EXPECT_FALSE(LeaveBox(Fmt(NumInteger, 20, 20000), "OFF", 100, true).notify);
    // NumTemperature has a shown text ("25C(77F)") but leaving its box, like the page-text and
    // unknown kinds, changes nothing.
    for (int kind : {int(NumPageText), int(NumTemperature), 22}) {
        const NumLeave r = LeaveBox(Fmt(kind, 0, 5), "3", 1, true);
        EXPECT_EQ(r.index, 1);
        EXPECT_FALSE(r.notify || r.reformat || r.messages);
    }
}

// Each case starts from index 7. Text outside the range keeps 7 instead of clamping, and only the
// Q case "500" reports a message. For NumTenths with max 100, "10" reads 100 while "10.1" falls
// past it and keeps 7.
TEST(NumEditCodec, SilentReadKeepsTheIndexOutsideTheBounds)
{
    struct Case
    {
        NumFormat f;
        const char* text;
        int index;
        bool message;
    };
    const Case cases[] = {
        {Fmt(NumDelayMs, 0, 566), "120", 7, false},
        {Fmt(NumDelayMs, 0, 566), "16.996", 483, false},
        {Fmt(NumScaled, 0, 300, 0.1, 20), "15", 7, false},
        {Fmt(NumQ, 0, 299), "500", 7, true},
        {Fmt(NumQ, 0, 299), "1.41", 100, false},
        {Fmt(NumAttack, 0, 106), "0.95", 7, false},
        {Fmt(NumTenths, 0, 100), "10.1", 7, false},
        {Fmt(NumTenths, 0, 100), "10", 100, false},
        // The crossover kinds read typed text like the band frequency, so an arrow steps from it.
        {Fmt(NumHighPass, 20, 20000), "500", 500, false},
        {Fmt(NumLowPass, 20, 20000), "1500Hz", 1500, false},
        {Fmt(NumLowPass, 20, 20000), "25000", 7, false},
        {Fmt(NumInteger, 20, 20000), "OFF", 7, false},
        {Fmt(NumTemperature, 0, 200), "30", 7, false},
    };
    for (const Case& c : cases) {
        // Unlike LeaveBox, the result has a single message flag rather than a count.
        const NumParse p = ParseSilently(c.f, c.text, 7);
        EXPECT_EQ(p.index, c.index) << "kind " << c.f.kind << " text " << c.text;
        EXPECT_EQ(p.message, c.message) << "kind " << c.f.kind << " text " << c.text;
    }
}

// The distance kinds' nominal limits (339.992 m, 1115.512 ft) lie far past the last delay index: the
// index is held to the edit's range, with the message when leaving and silently when read.
TEST(NumEditCodec, DistancesAreHeldToTheRange)
{
    // All four texts lie past index 566's distance, so leaving an edited box clamps to 566 with
    // one message, while ParseSilently leaves 3 untouched.
    for (int kind : {int(NumDelayMetres), int(NumDelayFeet)}) {
        const NumFormat f = Fmt(kind, 0, 566);
        for (const char* text : {"120", "339.992", "1115.512", "1e300"}) {
            const NumLeave r = LeaveBox(f, text, 3, true);
            EXPECT_EQ(r.index, 566) << kind << " " << text;
            EXPECT_EQ(r.messages, 1) << kind << " " << text;
            EXPECT_EQ(ParseSilently(f, text, 3).index, 3) << kind << " " << text;
        }
        // A negative distance clamps to index 0, also with a message.
        const NumLeave below = LeaveBox(f, "-0.5", 3, true);
        EXPECT_EQ(below.index, 0);
        EXPECT_EQ(below.messages, 1);
    }
    // A narrower range holds every kind, not only the distances.
    const NumLeave r = LeaveBox(Fmt(NumDelayMs, 0, 300), "50", 3, true);
    EXPECT_EQ(r.index, 300);
    EXPECT_EQ(r.messages, 1);
}

TEST(NumEditCodec, NonFiniteTextReadsLikeNoNumber)
{
    // Each text reads as 0. For the gain, 200 × 0.1 − 20 = 0, so index 200. For delay that is
    // index 0. A Q of 0 lies past its smallest value, 0.404 at index 299, so it clamps there with
    // a message.
    for (const char* text : {"nan", "inf", "-inf", "NaN", "infinity", "1e999"}) {
        // Each reads as a typed 0: 0 dB for the gain, no delay, and a Q below its bounds.
        EXPECT_EQ(LeaveBox(Fmt(NumScaled, 0, 300, 0.1, 20), text, 7, true).index, 200) << text;
        EXPECT_EQ(LeaveBox(Fmt(NumDelayMs, 0, 566), text, 7, true).index, 0) << text;
        const NumLeave q = LeaveBox(Fmt(NumQ, 0, 299), text, 7, true);
        EXPECT_EQ(q.index, 299) << text;
        EXPECT_EQ(q.messages, 1) << text;
        EXPECT_EQ(ParseSilently(Fmt(NumDelayMetres, 0, 566), text, 7).index, 0) << text;
    }
}

TEST(NumEditCodec, UnusableScaleReadsNothing)
{
    // A step of zero, a negative step, infinity or NaN gives no usable scale.
    for (double step : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const NumFormat f = Fmt(NumScaled, 0, 300, step, 20);
        // LeaveBox keeps index 7 without a message, and ParseSilently agrees, so no index is taken
        // from the text.
        const NumLeave r = LeaveBox(f, "5", 7, true);
        EXPECT_EQ(r.index, 7);
        EXPECT_EQ(r.messages, 0);
        EXPECT_EQ(ParseSilently(f, "5", 7).index, 7);
    }
}

} // namespace
