// Response graph painting: layout and grid, curve, markers by page, marker alignment, the watermark in
// both languages, selection precedence and the curve cache.
#include "GraphFixture.h"

#include "model/DataDefine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

bool IsGrid(const QColor& c) { return c == QColor(21, 100, 21); }

struct PageCase
{
    const char* name;
    int mode;
    int channel;
    std::vector<int> marked;
};

const std::vector<PageCase>& PageCases()
{
    static const std::vector<PageCase> cases = {
        {"Music", CCFStatic::ModeInput, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Mic", CCFStatic::ModeInput, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17}},
        {"Output1", CCFStatic::ModeOutput, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"Output2", CCFStatic::ModeOutput, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"OutputSub", CCFStatic::ModeOutput, 3, {0, 1, 2, 3, 4, 7, 8}},
        {"Output8", CCFStatic::ModeOutput, 7, {0, 1, 2, 3, 4, 7, 8}},
        {"Effect", CCFStatic::ModeEffect, 0, {0, 1, 2, 3, 4}},
    };
    return cases;
}

} // namespace

using GraphPaint = GraphFixture;

TEST_F(GraphPaint, LayoutGridAndFlatCurveLieOnTheirPixels)
{
    data.GetInData(0)->SetAllBypass(true);
    ShowPage(CCFStatic::ModeInput, 0);
    EXPECT_EQ(graph->GetPlotRect(), (Rect{35, 10, 965, 300}));
    EXPECT_EQ(graph->GetGridX(8), 251);  // 100 Hz
    EXPECT_EQ(graph->GetGridX(17), 561); // 1 kHz
    EXPECT_TRUE(graph->IsReportTimerActive());

    const QImage img = Shot();
    EXPECT_TRUE(IsGrid(img.pixel(251, 60)));
    EXPECT_TRUE(IsGrid(img.pixel(561, 60)));
    EXPECT_FALSE(IsGrid(img.pixel(250, 60)));
    EXPECT_FALSE(IsGrid(img.pixel(560, 60)));
    // First horizontal line at plot top + trunc(h / 12); the twelfth on the plot's bottom edge.
    EXPECT_TRUE(IsGrid(img.pixel(420, 34)));
    EXPECT_FALSE(IsGrid(img.pixel(420, 33)));
    EXPECT_TRUE(IsGrid(img.pixel(420, 10 + 290 * 11 / 12)));
    EXPECT_EQ(QColor(img.pixel(420, 299)), QColor(0, 180, 0)) << "the twelfth line falls on the frame's edge";
    // Axis texts under their grid lines: "100" from x 240, "1K" from x 552, below the plot.
    const auto axisText = [](const QColor& c) { return c.red() > 40 && c.red() == c.green() && c.green() == c.blue(); };
    EXPECT_GT(Count(img, QRect(240, 301, 18, 16), axisText), 0);
    EXPECT_EQ(Count(img, QRect(224, 301, 15, 16), axisText), 0);
    EXPECT_GT(Count(img, QRect(552, 301, 14, 16), axisText), 0);
    EXPECT_EQ(Count(img, QRect(536, 301, 15, 16), axisText), 0);
    // Live plot frame and client frame.
    EXPECT_EQ(QColor(img.pixel(35, 200)), QColor(0, 180, 0));
    EXPECT_EQ(QColor(img.pixel(0, 200)), QColor(100, 100, 100));
    // The flat curve of input A (red) on the 0 dB row, client y 106.7.
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    EXPECT_GT(Count(img, QRect(300, 104, 1, 5), red), 0);
    EXPECT_EQ(Count(img, QRect(300, 80, 1, 20), red), 0);
}

TEST_F(GraphPaint, OnANarrowerPlotTheFrequencyLabelsStayUnderTheirGridLines)
{
    graph->resize(700, kClientH); // plot 655 wide, as in the older output dialog
    data.GetOutData(0)->SetAllBypass(true);
    ShowPage(CCFStatic::ModeOutput, 0);
    const QImage img = Shot();
    const auto axisText = [](const QColor& c) { return c.red() > 40 && c.red() == c.green() && c.green() == c.blue(); };
    // The same lead as on the 930-pixel plot: "100" starts 11 pixels, "1K" 9 pixels left of its line.
    for (const auto& [line, lead] : {std::pair{graph->GetGridX(8), 11}, std::pair{graph->GetGridX(17), 9}}) {
        SCOPED_TRACE(line);
        EXPECT_GT(Count(img, QRect(line - lead, 301, 4, 16), axisText), 0);
        EXPECT_EQ(Count(img, QRect(line - lead - 14, 301, 13, 16), axisText), 0);
    }
}

TEST_F(GraphPaint, EachPageMarksExactlyItsFilters)
{
    for (const PageCase& c : PageCases()) {
        SCOPED_TRACE(c.name);
        CEQ& eq = Eq(c.mode, c.channel);
        Spread(eq);
        ShowPage(c.mode, c.channel);
        EXPECT_EQ(CCFStatic::MarkedFilters(c.mode, c.channel), c.marked);
        const QImage img = Shot();
        for (int i = 0; i < eq.GetSize(); ++i) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            const Rect& b = eq.GetAt(i)->GetMainBox();
            const int white = Count(img, QRect(b.left, b.top, b.Width(), b.Height()), IsWhite);
            EXPECT_EQ(white > 0, marked) << "filter " << i;
        }
    }
}

TEST_F(GraphPaint, MarkerTextAlignsByFrequencyAndPlotEdge)
{
    enum Align { Left, Centre, Right };
    const std::pair<int, Align> cases[] = {{20, Right}, {1000, Centre}, {19000, Left}, {20000, Left}};
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    for (const auto& [freq, align] : cases) {
        SCOPED_TRACE(freq);
        eq.GetAt(2)->SetFreq(freq);
        ShowPage(CCFStatic::ModeInput, 0);
        const Rect& b = eq.GetAt(2)->GetMainBox();
        const QImage img = Shot();
        int minX = b.right, maxX = b.left - 1;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (IsWhite(QColor(img.pixel(x, y)))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_LE(minX, maxX);
        const int leftGap = minX - b.left, rightGap = b.right - 1 - maxX;
        if (align == Left)
            EXPECT_LT(leftGap, rightGap - 3);
        else if (align == Right)
            EXPECT_LT(rightGap, leftGap - 3);
        else
            EXPECT_LE(std::abs(leftGap - rightGap), 2);
    }
}

TEST_F(GraphPaint, WatermarkExactlyWhenTheChannelsRuleHoldsInBothLanguages)
{
    struct Case
    {
        const char* name;
        int mode, channel;
        void (*arrange)(CAudio_Data&);
        bool watermark;
    };
    const Case cases[] = {
        {"input all bypassed", CCFStatic::ModeInput, 0, [](CAudio_Data& d) { d.GetInData(0)->SetAllBypass(true); },
         true},
        {"input one band active", CCFStatic::ModeInput, 0,
         [](CAudio_Data& d) { d.GetInData(0)->GetFilter(4)->SetGainIndex(260); }, false},
        {"output bands at 0 dB, high-pass moved", CCFStatic::ModeOutput, 0,
         [](CAudio_Data& d) { d.GetOutData(0)->GetHighPass()->SetFreq(100); }, true},
        {"output one band active", CCFStatic::ModeOutput, 0,
         [](CAudio_Data& d) { d.GetOutData(0)->GetFilter(6)->SetGainIndex(150); }, false},
        {"effect bands at 0 dB", CCFStatic::ModeEffect, 0, [](CAudio_Data&) {}, true},
        {"effect one band active", CCFStatic::ModeEffect, 0,
         [](CAudio_Data& d) { d.GetEffectData(0)->GetFilter(2)->SetGainIndex(220); }, false},
    };
    // Below the 0 dB row, where bypassed markers sit, and inside the text's line.
    const QRect textBand(465 - 160, 118, 320, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudio_Data model;
        c.arrange(model);
        QImage byLanguage[2];
        for (int language : {0, 1}) {
            g_nLanguage = language;
            ShowPage(c.mode, c.channel, &model);
            byLanguage[language] = Shot();
            const int white = Count(byLanguage[language], textBand, IsWhite);
            EXPECT_EQ(white > 40, c.watermark) << "language " << language << ", white " << white;
        }
        if (c.watermark) {
            EXPECT_NE(byLanguage[0].copy(textBand), byLanguage[1].copy(textBand));
        }
    }
    ShowPage(CCFStatic::ModeInput, 0); // off the case's model before it goes
}

// Graphs share the drawn watermark; each still shows it centred on x = w / 2, its line from y = h / 3 (client
// pixels, w and h of its own plot), in the language of the moment.
TEST_F(GraphPaint, WatermarkSitsOnEachGraphsOwnPlotInBothLanguages)
{
    data.GetInData(0)->SetAllBypass(true);
    const QSize sizes[] = {{kClientW, kClientH}, {kClientW - 280, kClientH - 90}, {kClientW - 120, kClientH}};
    std::vector<std::unique_ptr<CCFStatic>> graphs;
    for (const QSize& s : sizes) {
        auto g = std::make_unique<CCFStatic>();
        g->resize(s);
        g->SetAudioData(&data);
        g->InitGraph();
        g->SetMode(CCFStatic::ModeInput);
        g->SetInputChannel(0);
        graphs.push_back(std::move(g));
    }
    // The glow: blue over the black plot, where the red flat curve, the white markers and the green grid are not.
    const auto isGlow = [](const QColor& c) { return c.blue() > 40 && c.blue() > c.green() && c.red() < 40; };
    for (int language : {0, 1}) {
        g_nLanguage = language;
        QRect boxes[std::size(sizes)];
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            graphs[i]->Redraw(-1);
            const QImage img = graphs[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int w = sizes[i].width() - 45, h = sizes[i].height() - 30;
            for (int y = 10; y < 10 + h; ++y)
                for (int x = 35; x < 35 + w; ++x)
                    if (isGlow(QColor(img.pixel(x, y))))
                        boxes[i] |= QRect(x, y, 1, 1);
            SCOPED_TRACE(testing::Message() << "language " << language << ", plot " << w << " x " << h);
            ASSERT_FALSE(boxes[i].isEmpty());
            EXPECT_LE(std::abs(boxes[i].center().x() - w / 2), 2);
            EXPECT_GE(boxes[i].top(), h / 3);
            EXPECT_LE(boxes[i].top(), h / 3 + 12);
            EXPECT_GT(boxes[i].width(), language == 0 ? 200 : 120);
        }
        EXPECT_EQ(boxes[0].size(), boxes[1].size()) << "the same text on every plot";
    }
}

TEST_F(GraphPaint, SelectionOutranksTheHoveredFilterUntilThePointerRepaints)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    const auto labelWhite = [&](const QImage& img, int i) {
        const Rect& b = eq.GetAt(i)->GetLabelBox();
        return Count(img, QRect(b.left, b.top, b.Width(), b.Height()), IsWhite);
    };
    Move(Centre(*eq.GetAt(3)));
    ASSERT_EQ(graph->GetHoveredFilter(), eq.GetAt(3));
    EXPECT_GT(labelWhite(Shot(), 3), 0);

    graph->Redraw(6);
    QImage img = Shot();
    EXPECT_GT(labelWhite(img, 6), 0);
    EXPECT_EQ(labelWhite(img, 3), 0);
    EXPECT_EQ(graph->GetSelection(), 6);

    // Finding another handle repaints with no selection.
    Move(Centre(*eq.GetAt(5)));
    EXPECT_EQ(graph->GetSelection(), -1);
    img = Shot();
    EXPECT_GT(labelWhite(img, 5), 0);
    EXPECT_EQ(labelWhite(img, 6), 0);
}

TEST_F(GraphPaint, CurveIsRecomputedOnRedrawNotOnEveryPaint)
{
    data.GetInData(0)->SetAllBypass(true);
    ShowPage(CCFStatic::ModeInput, 0);
    const QRect plot(35, 10, 930, 290);
    const QImage before = Shot().copy(plot);

    data.GetInData(0)->GetFilter(8)->SetGainIndex(300);
    EXPECT_EQ(Shot().copy(plot), before) << "a plain paint reuses the rendered plot";

    graph->Redraw(-1);
    EXPECT_NE(Shot().copy(plot), before);
}

// The pages re-text on a language switch without redrawing the graph: the next paint brings the other text.
TEST_F(GraphPaint, WatermarkFollowsALanguageSwitchAtThePlainRepaint)
{
    data.GetInData(0)->SetAllBypass(true);
    const QRect textBand(465 - 160, 118, 320, 20);
    // Pixels far apart in colour; the antialiased glow may differ a little between two renderings.
    const auto far = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor ca(a.pixel(x, y)), cb(b.pixel(x, y));
                n += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                        std::abs(ca.blue() - cb.blue()) >
                    150;
            }
        return n;
    };
    QImage shown[2];
    for (int language : {0, 1}) {
        g_nLanguage = language;
        ShowPage(CCFStatic::ModeInput, 0);
        shown[language] = Shot().copy(textBand);
    }
    ASSERT_GT(far(shown[0], shown[1]), 200);
    for (int language : {0, 1}) {
        g_nLanguage = language;
        const QImage now = Shot().copy(textBand); // no Redraw, only a paint
        EXPECT_LT(far(now, shown[language]), 20) << language;
        EXPECT_GT(far(now, shown[1 - language]), 200) << language;
    }
}

// A page refresh calls InitGraph at an unchanged size: the plot is drawn again from the model, while the
// frame and axis texts stay cached.
TEST_F(GraphPaint, InitGraphAtTheSameSizeRendersTheModelAgain)
{
    ShowPage(CCFStatic::ModeInput, 0);
    const QRect plot(35, 10, 930, 290);
    const QImage flat = Shot();
    data.GetInData(0)->GetFilter(8)->SetGainIndex(300);
    ShowPage(CCFStatic::ModeInput, 0);
    const QImage raised = Shot();
    EXPECT_NE(raised.copy(plot), flat.copy(plot));
    EXPECT_EQ(raised.copy(0, 0, 35, 320), flat.copy(0, 0, 35, 320)) << "the level texts";
    graph->resize(kClientW - 100, kClientH);
    graph->InitGraph();
    EXPECT_EQ(graph->GetPlotRect().Width(), 830);
    const QImage narrow = Shot();
    EXPECT_EQ(narrow.width(), kClientW - 100);
    EXPECT_NE(narrow.copy(0, 300, 875, 20), raised.copy(0, 300, 875, 20)) << "frequency texts of the new width";
}
