// Value encodings shared by the model, the pages and the graph: every processor parameter travels as a
// small integer index, and these tables and maps say what each index means.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using BYTE = std::uint8_t;

// ---- Fixed tables ------------------------------------------------------------------------------------

inline constexpr int kFreqGridSize = 241;
inline constexpr int kWidthCount = 300;

// The 241-point frequency grid (Hz): the x axis of every curve and the points every response is evaluated at.
extern const std::array<double, kFreqGridSize> FreqGrid;
// Q for a bandwidth of (i + 1) / 100 octave.
extern const std::array<double, kWidthCount> WidthToQTable;

inline constexpr std::array<int, 16> InEqDefaultFreqs = {20,   33,   54,   88,   144,  236,   386,   632,
                                                         1036, 1697, 2779, 4552, 7965, 10000, 15000, 20000};
inline constexpr std::array<int, 7> OutEqDefaultFreqs = {47, 112, 266, 631, 1495, 3544, 8399};
inline constexpr std::array<int, 3> DecadeFreqs = {100, 1000, 10000};

// ---- Index encodings ---------------------------------------------------------------------------------

inline constexpr int kFreqMin = 20;
inline constexpr int kFreqMax = 20000;
inline constexpr int kEqGainMax = 300;  // 0.1 dB steps from -20 dB
inline constexpr int kEqGainZero = 200; // 0 dB
inline constexpr int kEqWidthMax = 299;
inline constexpr int kDelayMax = 566;
inline constexpr int kDelayFineMax = 476;  // 0.021 ms steps up to here, whole milliseconds above
inline constexpr int kChannelGainMax = 50; // 1 dB steps from -40 dB
inline constexpr int kChannelGainZero = 40;
inline constexpr int kLimitThresholdMax = 80; // 0.5 dB steps from -30 dB
inline constexpr int kLimitAttackMax = 106;
inline constexpr int kLimitReleaseMax = 5;

constexpr double EqGainIndexToDb(int i) { return (i - kEqGainZero) * 0.1; } // exact at 0 dB
constexpr double EqWidthIndexToOctave(int i) { return (i + 1) * 0.01; }
constexpr double DelayIndexToMs(int i) { return i <= kDelayFineMax ? i * 0.021 : 9.996 + (i - kDelayFineMax); }
constexpr int ChannelGainIndexToDb(int i) { return i - kChannelGainZero; }
constexpr double LimitThresholdIndexToDb(int i) { return i * 0.5 - 30.0; }
constexpr double LimitAttackIndexToMs(int i) { return i <= 6 ? (i + 3) * 0.1 : double(i - 6); }
// Release as a multiple of the attack time.
constexpr int LimitReleaseFactor(int i)
{
    constexpr std::array<int, 6> factors = {2, 4, 6, 8, 16, 32};
    return factors[static_cast<std::size_t>(i < 0 ? 0 : i > kLimitReleaseMax ? kLimitReleaseMax : i)];
}

// ---- Filter, crossover-kind and slope codes ------------------------------------------------------------

enum FilterType : int { FilterPeq = 0, FilterLowShelf = 1, FilterHighShelf = 2, FilterHighPass = 3, FilterLowPass = 4 };
enum XoverKind : int { XoverLinkwitzRiley = 0, XoverBessel = 1, XoverButterworth = 2 };

// Band names of types 0-2 in their three forms; crossovers have none.
std::string_view FilterTypeName(int type);       // "PEQ", "Lo_Shf", "Hi_Shf"
std::string_view FilterTypeListName(int type);   // "PEQ", "Lo_EQ", "Hi_EQ" (input and output pages)
std::string_view FilterTypeEffectName(int type); // "PEQ", "Low Shelf", "High Shelf" (effect page)

std::string_view XoverKindShortName(int kind); // "L_R", "Bessel", "BTWorth"
std::string_view XoverKindListName(int kind, bool chinese);

inline constexpr int kShelfSlopeCount = 2;
inline constexpr int kXoverSlopeCount = 4;
std::string_view ShelfSlopeName(int code);     // "6dB", "12dB"
std::string_view XoverSlopeName(int code);     // "12dB" ... "48dB"
std::string_view XoverSlopeListName(int code); // "12dB/Oct" ... "48dB/Oct"
int XoverSlopeDbPerOctave(int code);           // 12, 18, 24, 48

// ---- Conversions and pixel maps -------------------------------------------------------------------------

int FreqToIndex(double hz);
int QToIndex(double q);
double IndexToQ(int i);
int DbToY(double db, int h);
double DbToYF(double db, int h);
int FreqToX(double hz, int w);
double FreqToXF(double hz, int w);
double YToDb(int y, int h);
int XToFreq(int x, int w);

// ---- Selector byte: low nibble the audio source, high nibble the HDMI input -----------------------------

void NormalizeSelector(BYTE* sel);
void SetSelectorLow(BYTE* sel, BYTE v);
void SetSelectorHigh(BYTE* sel, BYTE v);
// The two halves are chosen apart: each half of `now` that differs from `before` is kept, the other half is
// taken from `theirs`.
BYTE MergeSelector(BYTE before, BYTE now, BYTE theirs);
// The mask of the halves (0x0F, 0xF0) in which `now` differs from `before`.
BYTE ChangedHalves(BYTE before, BYTE now);
// The halves of `mask` from `mine`, the others from `theirs`.
constexpr BYTE TakeHalves(BYTE mask, BYTE mine, BYTE theirs)
{
    return static_cast<BYTE>((mine & mask) | (theirs & static_cast<BYTE>(~mask)));
}

// ---- Byte helpers ---------------------------------------------------------------------------------------

std::string BytesToString(const BYTE* src, int n);
std::string FormatDelay(int i);

// ---- Page selection -------------------------------------------------------------------------------------

struct CPageSelection
{
    int nPage = 0;    // 0-11
    int nChannel = 0; // channel index of that page
    int nTab = 0;     // read only by the tab container
    std::string strText;
};

extern CPageSelection g_curPage;
