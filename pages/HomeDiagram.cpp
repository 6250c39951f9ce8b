/*
 * Paints the home page's block diagram with QPainter, in template units scaled by home::X and
 * home::Y. Box draws a captioned rounded block, Wire strokes a polyline ending in an arrowhead,
 * and Panel draws a captioned backing for a preset row. PaintHomeDiagram draws the inputs first,
 * then the microphone's dry and effect paths, the mixer and its bus, the eight output chains with
 * their names, and the two preset panels. The painter's state is saved on entry and restored on
 * exit, so the caller's pen, brush and font are left as they were.
 */
#include "pages/HomeDiagram.h"

#include "pages/HomeLayout.h"
#include "platform/Fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using namespace home;

struct Text2
{
    const char* english;
    const char* chinese;
};

constexpr Text2 kOutputNames[8] = {{"MAIN.L", "主左"},     {"MAIN.R", "主右"},    {"CEN", "中置"},
                                   {"SUB", "低音"},        {"SURR.L", "环左"},    {"SURR.R", "环右"},
                                   {"SURR.B.L", "后环左"}, {"SURR.B.R", "后环右"}};
constexpr Text2 kMic = {"MIC", "话筒"};
constexpr Text2 kMusic = {"MUSIC", "音乐"};
constexpr Text2 kMix = {"MIX", "混音"};
constexpr Text2 kQuickCall = {"Quick Call", "快捷调用"};
constexpr Text2 kEffectPresets = {"Effect Presets", "效果预置"};

const QColor kWire(70, 92, 124);
const QColor kInk(33, 43, 56);
const QColor kPanel(214, 224, 238);

// The names are UTF-8 literals, so the Chinese strings need fromUtf8.
QString Pick(const Text2& t, bool english) { return QString::fromUtf8(english ? t.english : t.chinese); }

// Template units to page pixels, for points on the wires.
QPointF P(int x, int y) { return QPointF(X(x), Y(y)); }
// The y of a block's centre line in template units: kBlockHeight 14 puts it at y + 7.
int Middle(int y) { return y + kBlockHeight / 2; }

// A filled triangle in pixels whose tip points toward +x. Every wire that gets an arrow must
// therefore end moving right.
void Arrow(QPainter& p, const QPointF& tip)
{
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(-7, -4));
    head.lineTo(tip + QPointF(-7, 4));
    head.closeSubpath();
    p.fillPath(head, kWire);
}

// A wire through the given points, with an arrow where it ends.
void Wire(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    // The first point starts the path and each later point extends it. The arrow goes at
    // currentPosition, which is the last point given.
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    p.strokePath(path, QPen(kWire, 2));
    Arrow(p, path.currentPosition());
}

void Box(QPainter& p, const QRect& r, const QString& text, const QColor& fill, int pixels)
{
    p.setPen(QPen(kWire, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setFont(UiFont(-pixels, 700));
    p.setPen(kInk);
    p.drawText(r, Qt::AlignCenter, text);
}

// A captioned panel behind one preset row.
void Panel(QPainter& p, int rowY, const QString& caption)
{
    // Worked example for the quick-call row (rowY 250): the panel's top is Y(234) = 332 px and
    // Y(250) = 355 px. The caption strip therefore runs from 334 px and is 21 px high, above the
    // row's buttons.
    const QRect r = Rect(16, rowY - 16, 264, 46);
    p.setPen(QPen(QColor(160, 176, 198), 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(UiFont(-13, 700));
    p.setPen(kInk);
    p.drawText(QRect(r.left() + 10, r.top() + 2, r.width() - 20, Y(rowY) - r.top() - 2),
               Qt::AlignLeft | Qt::AlignVCenter, caption);
}

} // namespace

void PaintHomeDiagram(QPainter& p, bool english)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Inputs.
    const int inputX = 8;
    const int inputWidth = 36;
    Box(p, Rect(inputX, kMicEq.y, inputWidth, kBlockHeight), Pick(kMic, english), Qt::white, 13);
    Box(p, Rect(inputX, kMusicEq.y, inputWidth, kBlockHeight), Pick(kMusic, english), Qt::white, 13);
    Wire(p, {P(inputX + inputWidth, Middle(kMicEq.y)), P(kMicEq.x, Middle(kMicEq.y))});
    Wire(p, {P(inputX + inputWidth, Middle(kMusicEq.y)), P(kMusicEq.x, Middle(kMusicEq.y))});

    // The microphone goes dry to the mixer and through the effect.
    const int eqRight = kMicEq.x + BlockWidth(Block::Eq);
    // The x where the effect branch leaves the microphone's wire; a dot marks the junction below.
    const int split = 107;
    const int fxMiddle = Middle(kEffect.y);
    Wire(p, {P(eqRight, Middle(kMicEq.y)), P(kMixX, Middle(kMicEq.y))});
    Wire(p, {P(split, Middle(kMicEq.y)), P(split, fxMiddle), P(kEffect.x, fxMiddle)});
    // NoPen gives the dot no outline. Box and the text calls set their own pens afterwards.
    p.setBrush(kWire);
    p.setPen(Qt::NoPen);
    p.drawEllipse(P(split, Middle(kMicEq.y)), 3.5, 3.5);
    Wire(p, {P(kEffect.x + BlockWidth(Block::Effect), fxMiddle), P(kEffectEq.x, fxMiddle)});
    Wire(p, {P(kEffectEq.x + BlockWidth(Block::Eq), fxMiddle), P(kMixX, fxMiddle)});
    Wire(p, {P(eqRight, Middle(kMusicEq.y)), P(kMixX, Middle(kMusicEq.y))});

    // The mixer feeds every output row.
    Box(p, Rect(kMixX, kMixTop, kMixWidth, kMixBottom - kMixTop), Pick(kMix, english), QColor(236, 240, 245), 15);
    // The vertical bus's x. The trunk has two subpaths: the mixer's output to the bus, and the bus
    // from the first output row's middle to the last one's. Neither gets an arrow.
    const int bus = 312;
    const int mixMiddle = (kMixTop + kMixBottom) / 2;
    QPainterPath trunk;
    trunk.moveTo(P(kMixX + kMixWidth, mixMiddle));
    trunk.lineTo(P(bus, mixMiddle));
    trunk.moveTo(P(bus, Middle(kOutputRowY[0])));
    trunk.lineTo(P(bus, Middle(kOutputRowY[7])));
    p.strokePath(trunk, QPen(kWire, 2));

    const QFont nameFont = UiFont(-13, 700);
    for (int r = 0; r < 8; ++r) {
        const int y = Middle(kOutputRowY[r]);
        Wire(p, {P(bus, y), P(kOutputEqX, y)});
        Wire(p, {P(kOutputEqX + BlockWidth(Block::Eq), y), P(kOutputGainDelayX, y)});
        Wire(p, {P(kOutputGainDelayX + BlockWidth(Block::GainDelay), y), P(kOutputLimiterX, y)});
        // For example, out = 486 + 29 = 515 units. The name starts at X(524) = 897 px and gets the
        // 81 px to the page's right edge.
        const int out = kOutputLimiterX + BlockWidth(Block::Limiter);
        Wire(p, {P(out, y), P(out + 8, y)});
        p.setFont(nameFont);
        p.setPen(kInk);
        p.drawText(QRect(X(out + 9), Y(kOutputRowY[r]), kPageWidth - X(out + 9), Y(kBlockHeight)),
                   Qt::AlignLeft | Qt::AlignVCenter, Pick(kOutputNames[r], english));
    }

    Panel(p, kQuickCallY, Pick(kQuickCall, english));
    Panel(p, kEffectPresetY, Pick(kEffectPresets, english));
    // Undoes the render hints and the pen, brush and font changes made above.
    p.restore();
}
