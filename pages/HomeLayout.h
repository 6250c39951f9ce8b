// Where the home page's controls and diagram sit. Positions are kept in the units of the page's template
// (571 x 389) and scaled on each axis on their own to the page area (978 x 552), so the diagram fills the
// page as the template filled its own.
#pragma once

#include <QRect>

namespace home {

inline constexpr int kTemplateWidth = 571;
inline constexpr int kTemplateHeight = 389;
inline constexpr int kPageWidth = 978;
inline constexpr int kPageHeight = 552;

// Rounded to the nearest pixel.
constexpr int X(int units) { return (units * kPageWidth + kTemplateWidth / 2) / kTemplateWidth; }
constexpr int Y(int units) { return (units * kPageHeight + kTemplateHeight / 2) / kTemplateHeight; }
inline QRect Rect(int x, int y, int w, int h) { return QRect(QPoint(X(x), Y(y)), QPoint(X(x + w) - 1, Y(y + h) - 1)); }

// The blocks of the diagram, each a button that opens a page.
enum class Block { Eq, Effect, GainDelay, Limiter, Plain };

struct BlockButton
{
    int id;
    int x; // template units
    int y;
    Block block;
    int page;
};

inline constexpr int kBlockHeight = 14;
constexpr int BlockWidth(Block b) { return b == Block::GainDelay ? 43 : 29; }

// The output rows, top to bottom, and the columns of their three blocks.
inline constexpr int kOutputRowY[8] = {9, 40, 70, 101, 133, 164, 196, 227};
inline constexpr int kOutputEqX = 330;
inline constexpr int kOutputGainDelayX = 399;
inline constexpr int kOutputLimiterX = 486;

// The inputs' and the effect's blocks.
inline constexpr BlockButton kMicEq = {4003, 58, 63, Block::Eq, 3};
inline constexpr BlockButton kMusicEq = {4004, 58, 121, Block::Eq, 1};
inline constexpr BlockButton kEffect = {1945, 128, 89, Block::Effect, 2};
inline constexpr BlockButton kEffectEq = {2335, 185, 89, Block::Eq, 2};

// The six plain buttons under the outputs.
inline constexpr int kPlainX = 434;
inline constexpr int kPlainY[6] = {290, 305, 321, 336, 351, 366};
inline constexpr int kFirstPlainId = 5424;

// Preset rows: four columns, the quick calls above the effect presets.
inline constexpr int kPresetColumnX[4] = {24, 77, 130, 183};
inline constexpr int kQuickCallY = 250;
inline constexpr int kEffectPresetY = 332;
inline constexpr QPoint kSysData = {173, 148};

// The mixer between the inputs and the outputs.
inline constexpr int kMixX = 245;
inline constexpr int kMixWidth = 40;
inline constexpr int kMixTop = 55;
inline constexpr int kMixBottom = 150;

} // namespace home
