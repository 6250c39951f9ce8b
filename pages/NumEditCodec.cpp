/*
 * Turns a parameter index into the text shown for its display kind, and turns typed text back into
 * an index. NumText writes each kind's mapping. LeaveBox and ParseSilently both read the leading
 * number, test it against BoundsOf, map it with IndexOf and then hold the index inside the
 * format's min and max. They differ on a number outside the bounds: LeaveBox clamps it to the
 * crossed bound and counts messages, while ParseSilently keeps the old index.
 */
#include "pages/NumEditCodec.h"

#include "model/DataDefine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kMetresPerMs = 0.34;
constexpr double kFeetPerMetre = 3.281;
constexpr double kAttackFineTop = 0.9; // LimitAttackIndexToMs(6): tenths up to here, whole milliseconds from 1
constexpr double kTwentiethsLow = 0.05;
constexpr double kTwentiethsHigh = 3.0;
constexpr int kGateZero = 100;
constexpr std::string_view kOff = "OFF";

// Unit written after the number, by kind.
constexpr std::array<const char*, NumKindCount> kUnits = {"", "", "",  "",   "", "ms", "",   "", "",    "", "",
                                                          "", "", "%", "dB", "", "s",  "ms", "", "dBu", "", "dB"};

// Kinds 10 and 18 to 21 share the i x step - offset mapping; NumScaledWhole (20) differs only in
// NumText, which writes it without decimals or a unit.
bool IsScaled(int kind) { return kind == NumScaled || (kind >= NumScaled18 && kind <= NumScaledDb); }
bool ReadsInteger(int kind)
{
    // These kinds read their text with LeadingInt, so "12.7" reads as 12; every other kind reads a
    // real number.
    return kind == NumInteger || kind == NumHighPass || kind == NumLowPass || kind == NumPercent || kind == NumGate ||
        kind == NumMs;
}
// For these kinds the exact text "OFF" leaves the index alone, and LeaveBox maps their text even
// when it was not modified.
bool IsFrequency(int kind) { return kind == NumInteger || kind == NumHighPass || kind == NumLowPass; }
bool IsDistance(int kind) { return kind == NumDelayMetres || kind == NumDelayFeet; }
// Kinds 6 and 12 and any kind outside 0..21 are never read back: LeaveBox and ParseSilently return
// the index unchanged for them.
bool Validates(int kind) { return kind >= 0 && kind < NumKindCount && kind != NumPageText && kind != NumTemperature; }

// A scale of zero or one that is not finite would turn every number into nonsense: such an edit reads nothing.
bool Usable(const NumFormat& f)
{
    // Only the centred and scaled kinds divide by step in IndexOf, so only they need a positive,
    // finite step and a finite offset.
    if (f.kind != NumCentred && !IsScaled(f.kind))
        return true;
    return std::isfinite(f.step) && f.step > 0.0 && std::isfinite(f.offset);
}

// Adds one half and truncates toward zero, so 2.5 gives 3 and 2.4 gives 2.
double Nearest(double v) { return std::trunc(v + 0.5); }

// A bound met by a number read back from a rounded text still counts as met.
double Slack(double bound) { return 1e-9 * std::max(1.0, std::fabs(bound)); }

// Writes v with exactly `decimals` digits after the point, independent of the locale.
std::string Fixed(double v, int decimals)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    std::string s(buf.data(), res.ptr);
    // A value that rounds to zero shows no sign.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    // Fixed(-0.04, 1) gets "-0.0" from to_chars and returns "0.0"; Fixed(-0.4, 1) keeps "-0.4".
    return s;
}

std::string Int(long long v) { return std::to_string(v); }

// Up to DelayIndexToMs(kDelayFineMax) the index counts steps of DelayIndexToMs(1); above that
// point this inverse adds one index per whole millisecond.
double DelayIndexOfMs(double ms)
{
    const double fineStep = DelayIndexToMs(1);
    const double fineTop = DelayIndexToMs(kDelayFineMax);
    return ms <= fineTop ? Nearest(ms / fineStep) : kDelayFineMax + Nearest(ms - fineTop);
}

struct Bounds
{
    double lo;
    double hi;
};

// Bounds of the number typed. The distances are bounded by the index they give instead, since their
// nominal limits lie far beyond the last delay index.
Bounds BoundsOf(const NumFormat& f)
{
    const double min = f.min, max = f.max;
    switch (f.kind) {
    case NumDelayMs: return {0.0, DelayIndexToMs(kDelayMax)};
    case NumDelayMetres:
    case NumDelayFeet: return {0.0, std::numeric_limits<double>::max()};
    // max / 2 is integer division: with min 0, max 40 and step 0.5 the bounds are -10 to 10.
    case NumCentred: return {(f.min - f.max / 2) * f.step, (f.max - f.max / 2) * f.step};
    // The upper bound is kFreqMax whatever max is; the range test in LeaveBox still holds the
    // index to max.
    case NumHighPass: return {min, double(kFreqMax)};
    // The upper bound max - 6 inverts IndexOf's whole-millisecond branch, where the index is the
    // milliseconds plus 6.
    case NumAttack: return {LimitAttackIndexToMs(0), max - 6.0};
    case NumTwentieths: return {kTwentiethsLow, kTwentiethsHigh};
    // The table's last entry is taken as the lower bound and its first entry as the upper bound.
    case NumQ: return {WidthToQTable[kWidthCount - 1], WidthToQTable[0]};
    // The shown number is the index minus 100, so min 0 and max 100 give bounds of -100 to 0.
    case NumGate: return {min - kGateZero, max - kGateZero};
    case NumTenths:
    case NumSeconds: return {min * 0.1, max * 0.1};
    default:
        if (IsScaled(f.kind))
            return {min * f.step - f.offset, max * f.step - f.offset};
        return {min, max};
    }
}

bool Inside(double x, const Bounds& b) { return x >= b.lo - Slack(b.lo) && x <= b.hi + Slack(b.hi); }

// The index of a number inside the kind's bounds, as a whole double so that the caller can test it against
// the range before it becomes an int; nothing when the number leaves the index alone.
std::optional<double> IndexOf(const NumFormat& f, double x)
{
    switch (f.kind) {
    case NumDelayMs: return DelayIndexOfMs(x);
    case NumDelayMetres: return DelayIndexOfMs(x / kMetresPerMs);
    case NumDelayFeet: return DelayIndexOfMs(x / kFeetPerMetre / kMetresPerMs);
    // Inverts NumText's (i - max / 2) x step: with max 40 and step 0.5, x = -10 gives 20 - 20 = 0.
    case NumCentred: return Nearest(f.max / 2 + x / f.step);
    case NumAttack:
        // At or below kAttackFineTop the index counts tenths from LimitAttackIndexToMs(0); from 1
        // ms on it is the whole milliseconds plus 6, so 100 gives 106 and 2.7 gives 8.
        if (x <= kAttackFineTop + Slack(kAttackFineTop))
            return Nearest((x - LimitAttackIndexToMs(0)) / 0.1);
        if (x >= 1.0)
            return std::trunc(x) + 6.0;
        return std::nullopt; // between 0.9 and 1 ms nothing is meant
    // Inverts i x 0.05 + 0.05: 1.00 gives (0.95 x 20) + 0.5, truncated to 19.
    case NumTwentieths: return std::trunc((x - kTwentiethsLow) * 1000.0 / 50.0 + 0.5);
    case NumQ: return double(QToIndex(x));
    // Not rounded, because the gate kind reads its text with LeadingInt, so x is already whole.
    case NumGate: return x + kGateZero;
    case NumTenths:
    // 1.26 gives 12.6, which rounds to index 13.
    case NumSeconds: return Nearest(x * 10.0);
    default:
        if (IsScaled(f.kind))
            return Nearest((x + f.offset) / f.step);
        return x; // the integer kinds
    }
}

double ReadNumber(const NumFormat& f, std::string_view text)
{
    return ReadsInteger(f.kind) ? double(LeadingInt(text)) : LeadingReal(text);
}

std::string_view SkipSpace(std::string_view s)
{
    const auto at = s.find_first_not_of(" \t\n\v\f\r");
    // Text that is empty or all white space becomes an empty view, which then reads as 0.
    return at == std::string_view::npos ? std::string_view{} : s.substr(at);
}

// Drops a leading '+', which from_chars does not take; a second sign after it means no number.
bool DropPlus(std::string_view& s)
{
    if (s.empty() || s[0] != '+')
        return true;
    s.remove_prefix(1);
    // A lone "+" leaves an empty view and returns true; from_chars then fails, and the text reads
    // as 0.
    return s.empty() || (s[0] != '+' && s[0] != '-');
}

} // namespace

double LeadingReal(std::string_view text)
{
    std::string_view s = SkipSpace(text);
    if (!DropPlus(s))
        return 0.0;
    double v = 0.0;
    // from_chars reads only the leading number and ignores the rest, so "12.5dB" gives 12.5; "inf"
    // and "nan" parse but fail isfinite and read as 0.
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (res.ec != std::errc{} || !std::isfinite(v))
        return 0.0;
    return v;
}

int LeadingInt(std::string_view text)
{
    std::string_view s = SkipSpace(text);
    if (!DropPlus(s))
        return 0;
    long long v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number beyond long long saturates by its sign; one that fits long long but not int is
    // clamped below, so "3000000000" gives INT_MAX.
    if (res.ec == std::errc::result_out_of_range)
        return !s.empty() && s[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (res.ec != std::errc{})
        return 0;
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<std::string> NumText(const NumFormat& f, int i)
{
    // Returning nothing here makes CNumEdit::UpdateText keep whatever text the page wrote itself.
    if (f.kind < 0 || f.kind >= NumKindCount || f.kind == NumPageText)
        return std::nullopt;
    const std::string unit = kUnits[static_cast<std::size_t>(f.kind)];
    switch (f.kind) {
    case NumDelayMs: return Fixed(DelayIndexToMs(i), 3);
    case NumDelayMetres: return Fixed(kMetresPerMs * DelayIndexToMs(i), 3);
    case NumDelayFeet: return Fixed(kMetresPerMs * kFeetPerMetre * DelayIndexToMs(i), 3);
    case NumCentred: return Fixed((i - f.max / 2) * f.step, 1);
    case NumAttack: {
        const double ms = LimitAttackIndexToMs(i);
        // Indices 0 to 6 show one decimal, and higher indices show whole milliseconds rounded by
        // llround.
        return (i > 6 ? Int(std::llround(ms)) : Fixed(ms, 1)) + unit;
    }
    case NumTwentieths: return Fixed(i * 0.05 + 0.05, 2);
    case NumQ: {
        if (i < 0 || i >= kWidthCount)
            return std::nullopt;
        const double q = WidthToQTable[static_cast<std::size_t>(i)];
        // A Q above 100 shows one decimal; any other Q shows three.
        return Fixed(q, q > 100.0 ? 1 : 3);
    }
    // 25 gives 25 x 1.8 + 32 = 77, rounded by adding one half, so the text is "25C(77F)".
    case NumTemperature: return Int(i) + "C(" + Int(static_cast<long long>(std::trunc(i * 1.8 + 32 + 0.5))) + "F)";
    case NumGate: return Int(i - kGateZero) + unit;
    case NumTenths:
    case NumSeconds: return Fixed(i * 0.1, 1) + unit;
    case NumScaledWhole: return Fixed(i * f.step - f.offset, 0);
    default:
        if (IsScaled(f.kind))
            return Fixed(i * f.step - f.offset, 1) + unit;
        return Int(i) + unit; // 4, 8, 9, 13, 17
    }
}

NumLeave LeaveBox(const NumFormat& f, std::string_view text, int index, bool modified)
{
    NumLeave r;
    r.index = index;
    if (!Validates(f.kind))
        return r;
    // An unmodified distance returns the index untouched, with no reformat and no notification, so
    // its shown text stays as it is.
    if (IsDistance(f.kind)) {
        if (!modified)
            return r;
        r.clearModified = true;
    }
    if ((IsFrequency(f.kind) && text == kOff) || !Usable(f))
        return r;

    double x = ReadNumber(f, text);
    const Bounds b = BoundsOf(f);
    // Both tests run in turn: a number below lo is raised to lo and, should lo exceed hi, lowered
    // again with a second message. The other kinds stop after one bound.
    if (f.kind == NumAttack) { // two bounds, each with its own message
        if (!(x >= b.lo - Slack(b.lo))) {
            x = b.lo;
            ++r.messages;
        }
        if (!(x <= b.hi + Slack(b.hi))) {
            x = b.hi;
            ++r.messages;
        }
    } else if (!(x >= b.lo - Slack(b.lo))) {
        // Gate with min 0 and max 100: "-120" becomes -100 with one message, and IndexOf then
        // gives index 0.
        x = b.lo;
        ++r.messages;
    } else if (!(x <= b.hi + Slack(b.hi))) {
        x = b.hi;
        ++r.messages;
    }

    // Delay and frequency kinds map the shown text to the index even without typing, so the index
    // follows the text as it is shown.
    const bool takesEveryTime = f.kind == NumDelayMs || IsDistance(f.kind) || IsFrequency(f.kind);
    if (modified || takesEveryTime) {
        if (const std::optional<double> idx = IndexOf(f, x)) {
            // The index never leaves the edit's range, whatever the kind's own bounds allow.
            double v = *idx;
            // max(messages, 1) keeps a bound already crossed above from adding a second box when
            // the range then clamps again.
            if (!(v >= f.min) || !(v <= f.max)) {
                v = !(v >= f.min) ? f.min : f.max;
                r.messages = std::max(r.messages, 1);
            }
            r.index = int(v);
        }
    }
    // NumDelayMs reformats even without typing, so a text such as "5" is rewritten in its
    // three-decimal form.
    r.reformat = modified || f.kind == NumDelayMs;
    r.notify = modified;
    return r;
}

// A number outside the bounds is not clamped here: the index stays, and only Q asks for a message.
// A mapped index outside min..max, or attack's nothing, is dropped silently.
NumParse ParseSilently(const NumFormat& f, std::string_view text, int index)
{
    NumParse r;
    r.index = index;
    if (!Validates(f.kind) || (IsFrequency(f.kind) && text == kOff) || !Usable(f))
        return r;
    const double x = ReadNumber(f, text);
    if (!Inside(x, BoundsOf(f))) {
        r.message = f.kind == NumQ;
        return r;
    }
    const std::optional<double> idx = IndexOf(f, x);
    if (idx && *idx >= f.min && *idx <= f.max)
        r.index = int(*idx);
    return r;
}
