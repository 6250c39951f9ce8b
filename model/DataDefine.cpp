/*
 * Defines the fixed frequency grid and a width-to-Q table built once at start-up. Name lookups
 * give an empty view for any out-of-range code. Pixel maps convert between dB or Hz and plot
 * coordinates, and nibble helpers keep the selector byte's two halves in the range 0-3.
 */
#include "model/DataDefine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>

// The stored values are binding, not the 24-steps-per-octave rule they came from (entry 76 is 179).
const std::array<double, kFreqGridSize> FreqGrid = {
    19.7,  20.3,  20.9,  21.5,  22.1,  22.7,  23.4,  24.1,  24.8,  25.5,  26.3,  27,    27.8,  28.7,  29.5,  30.4,
    31.3,  32.2,  33.1,  34.1,  35.1,  36.1,  37.2,  38.3,  39.4,  40.5,  41.7,  42.9,  44.2,  45.5,  46.8,  48.2,
    49.6,  51.1,  52.6,  54.1,  55.7,  57.3,  59,    60.7,  62.5,  64.3,  66.2,  68.2,  70.2,  72.2,  74.3,  76.5,
    78.7,  81.1,  83.4,  85.9,  88.4,  91,    93.6,  96.4,  99.2,  102,   105,   108,   111,   115,   118,   121,
    125,   129,   132,   136,   140,   144,   149,   153,   158,   162,   167,   172,   179,   182,   187,   193,
    198,   204,   210,   216,   223,   229,   236,   243,   250,   257,   265,   273,   281,   289,   297,   306,
    315,   324,   334,   344,   354,   364,   375,   386,   397,   409,   420,   433,   445,   459,   472,   486,
    500,   515,   530,   545,   561,   578,   595,   612,   630,   648,   667,   687,   707,   728,   749,   771,
    794,   817,   841,   866,   891,   917,   944,   972,   1000,  1030,  1060,  1090,  1123,  1155,  1190,  1224,
    1260,  1297,  1335,  1374,  1414,  1456,  1498,  1542,  1587,  1634,  1682,  1731,  1782,  1834,  1888,  1943,
    2000,  2059,  2119,  2181,  2245,  2311,  2378,  2448,  2520,  2594,  2670,  2748,  2828,  2911,  2997,  3084,
    3175,  3268,  3364,  3462,  3564,  3668,  3776,  3886,  4000,  4117,  4238,  4362,  4490,  4621,  4757,  4896,
    5040,  5187,  5339,  5496,  5657,  5823,  5993,  6169,  6350,  6536,  6727,  6924,  7127,  7336,  7551,  7772,
    8000,  8234,  8476,  8724,  8980,  9243,  9514,  9792,  10079, 10374, 10679, 10992, 11314, 11645, 11987, 12338,
    12699, 13071, 13454, 13849, 14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,
    20000};

// Q = sqrt(2^N) / (2^N - 1) for N = (i + 1) / 100 octave, kept to three decimals; entry 0 is stored as 144.3.
const std::array<double, kWidthCount> WidthToQTable = [] {
    // The lambda runs once during static initialisation, so the table is complete before any
    // lookup reads it.
    std::array<double, kWidthCount> t{};
    t[0] = 144.3;
    // Q falls as i grows. For example, i = 99 gives N = 1 octave and p = 2, so sqrt(2) / 1 is
    // stored as 1.414. QToIndex relies on this descending order.
    for (int i = 1; i < kWidthCount; ++i) {
        const double p = std::pow(2.0, (i + 1) / 100.0);
        t[static_cast<std::size_t>(i)] = std::round(std::sqrt(p) / (p - 1.0) * 1000.0) / 1000.0;
    }
    return t;
}();

CPageSelection g_curPage;

namespace {

// Any negative or too-large index gives an empty view instead of reading past the array.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

constexpr std::array<std::string_view, 3> kTypeNames = {"PEQ", "Lo_Shf", "Hi_Shf"};
constexpr std::array<std::string_view, 3> kTypeListNames = {"PEQ", "Lo_EQ", "Hi_EQ"};
constexpr std::array<std::string_view, 3> kTypeEffectNames = {"PEQ", "Low Shelf", "High Shelf"};
constexpr std::array<std::string_view, 3> kKindShortNames = {"L_R", "Bessel", "BTWorth"};
constexpr std::array<std::string_view, 3> kKindListNamesEn = {"Lin_Ril", "Bessel", "ButterW"};
constexpr std::array<std::string_view, 3> kKindListNamesZh = {"宁克", "贝赛尔", "巴特沃斯"};
constexpr std::array<std::string_view, 2> kShelfSlopeNames = {"6dB", "12dB"};
constexpr std::array<std::string_view, 4> kXoverSlopeNames = {"12dB", "18dB", "24dB", "48dB"};
constexpr std::array<std::string_view, 4> kXoverSlopeListNames = {"12dB/Oct", "18dB/Oct", "24dB/Oct", "48dB/Oct"};
// Same order as kXoverSlopeNames, so one slope code indexes both.
constexpr std::array<int, 4> kXoverSlopeDb = {12, 18, 24, 48};

} // namespace

std::string_view FilterTypeName(int type) { return Pick(kTypeNames, type); }
std::string_view FilterTypeListName(int type) { return Pick(kTypeListNames, type); }
std::string_view FilterTypeEffectName(int type) { return Pick(kTypeEffectNames, type); }
std::string_view XoverKindShortName(int kind) { return Pick(kKindShortNames, kind); }
std::string_view XoverKindListName(int kind, bool chinese)
{
    return chinese ? Pick(kKindListNamesZh, kind) : Pick(kKindListNamesEn, kind);
}
std::string_view ShelfSlopeName(int code) { return Pick(kShelfSlopeNames, code); }
std::string_view XoverSlopeName(int code) { return Pick(kXoverSlopeNames, code); }
std::string_view XoverSlopeListName(int code) { return Pick(kXoverSlopeListNames, code); }
int XoverSlopeDbPerOctave(int code)
{
    // Unknown codes give 0 dB per octave.
    return code >= 0 && code < kXoverSlopeCount ? kXoverSlopeDb[static_cast<std::size_t>(code)] : 0;
}

// Returns the nearest grid point; at equal distance the upper one wins. For example, 20.5 Hz lies
// between 20.3 and 20.9 and maps to index 1. Anything below 19.7 Hz gives 0, and anything above
// 20000 Hz gives 240.
int FreqToIndex(double hz)
{
    for (int i = 0; i < kFreqGridSize; ++i) {
        const double g = FreqGrid[static_cast<std::size_t>(i)];
        if (g >= hz) {
            if (i == 0)
                return 0;
            const double below = FreqGrid[static_cast<std::size_t>(i - 1)];
            return hz - below < g - hz ? i - 1 : i;
        }
    }
    return kFreqGridSize - 1;
}

// Returns the first index whose Q does not exceed q. For example, q = 1.414 gives 99, because
// entry 98 is 1.429. A q below every entry gives 299.
int QToIndex(double q)
{
    for (int i = 0; i < kWidthCount - 1; ++i)
        if (q >= WidthToQTable[static_cast<std::size_t>(i)])
            return i;
    return kWidthCount - 1;
}

double IndexToQ(int i) { return WidthToQTable[static_cast<std::size_t>(std::clamp(i, 0, kWidthCount - 1))]; }

// The plot spans 30 dB, with +10 dB at y = 0 and -20 dB at y = h. With h = 300, 0 dB lands on y =
// 100.
double DbToYF(double db, int h) { return h / 30.0 * (10.0 - db); }

// Adding 0.5 and truncating rounds to the nearest pixel for results that are not negative.
int DbToY(double db, int h) { return static_cast<int>(DbToYF(db, h) + 0.5); }

double FreqToXF(double hz, int w)
{
    // A non-positive frequency has no logarithm; it sits where 20 Hz does.
    if (!(hz > 0.0))
        return 0.0;
    // Three decades fill the width, and w / 3 is integer division. With w = 600 there are 200 px
    // per decade, so 2000 Hz gives 400. A width of 601 gives the same result.
    return std::log10(hz / 20.0) * (w / 3);
}

int FreqToX(double hz, int w) { return static_cast<int>(FreqToXF(hz, w)); }

// Maps a row back to whole dB, rounding halves away from zero. With h = 300, y = 100 gives 0, and
// y = 105 gives -0.5, which rounds to -1. A zero height gives 0 dB.
double YToDb(int y, int h)
{
    if (h == 0)
        return 0.0;
    const double v = 10.0 - y * 30.0 / h;
    return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

// Maps a column back to Hz, clamps to 20-20000 and truncates. With w = 600, x = 400 gives 2000.
int XToFreq(int x, int w)
{
    const int decade = w / 3;
    if (decade == 0)
        return kFreqMin;
    const double f = std::clamp(20.0 * std::pow(10.0, static_cast<double>(x) / decade), 20.0, 20000.0);
    return static_cast<int>(f);
}

// Either nibble above 3 becomes 0. For example, 0x52 becomes 0x02.
void NormalizeSelector(BYTE* sel)
{
    int high = *sel >> 4;
    int low = *sel & 0x0F;
    if (high >= 4)
        high = 0;
    if (low >= 4)
        low = 0;
    *sel = static_cast<BYTE>(high * 16 + low);
}

// The new value is added into the cleared low half; normalising afterwards turns an out-of-range v
// into 0.
void SetSelectorLow(BYTE* sel, BYTE v)
{
    *sel = static_cast<BYTE>((*sel & 0xF0) + v);
    NormalizeSelector(sel);
}

// The shift happens in int, and the cast keeps the low byte before normalising.
void SetSelectorHigh(BYTE* sel, BYTE v)
{
    *sel = static_cast<BYTE>((v << 4) + (*sel & 0x0F));
    NormalizeSelector(sel);
}

// For example, before = 0x12 and now = 0x13 give 0x0F.
BYTE ChangedHalves(BYTE before, BYTE now)
{
    BYTE changed = 0;
    for (const BYTE half : {BYTE{0x0F}, BYTE{0xF0}})
        if ((now & half) != (before & half))
            changed |= half;
    return changed;
}

// For example, before = 0x12, now = 0x13 and theirs = 0x21 give the mask 0x0F, so the result is
// 0x03 | 0x20 = 0x23.
BYTE MergeSelector(BYTE before, BYTE now, BYTE theirs) { return TakeHalves(ChangedHalves(before, now), now, theirs); }

// Reads at most n - 1 bytes, stops at a zero byte, then trims whitespace at both ends. A null
// pointer or n <= 1 gives an empty string.
std::string BytesToString(const BYTE* src, int n)
{
    if (n <= 1 || src == nullptr)
        return {};
    std::string s;
    for (int i = 0; i < n - 1 && src[i] != 0; ++i)
        s.push_back(static_cast<char>(src[i]));
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && space(static_cast<unsigned char>(s.back())))
        s.pop_back();
    const auto first =
        std::find_if_not(s.begin(), s.end(), [&](char c) { return space(static_cast<unsigned char>(c)); });
    s.erase(s.begin(), first);
    return s;
}

std::string FormatDelay(int i)
{
    // Fine steps need three decimals; the whole-millisecond range reads better with one.
    char buf[32];
    // For example, index 100 gives "2.100ms", and index 500 gives 9.996 + 24 = 33.996, written as
    // "34.0ms".
    const int precision = i <= kDelayFineMax ? 3 : 1;
    const auto end = std::to_chars(buf, buf + sizeof buf, DelayIndexToMs(i), std::chars_format::fixed, precision).ptr;
    return std::string(buf, end) + "ms";
}
