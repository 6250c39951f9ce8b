// A drag on the response graph that a modal box cuts off: the box blocks the window, which never gets the
// release. The drag ends where it stands as the box opens, its report goes out once, and afterwards the
// pointer moving without a button only hovers.
#include "GraphFixture.h"

#include "model/EQ.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <functional>

namespace {

using GraphHeldPress = GraphFixture;

struct FilterValues
{
    int freq = 0;
    int width = 0;
    int gain = 0;
    bool operator==(const FilterValues&) const = default;
};

FilterValues Values(const CFilter& f) { return {f.GetFreq(), f.GetWidthIndex(), f.GetGainIndex()}; }

bool Dragged(const CFilter& f) { return f.IsMainDragged() || f.IsLeftDragged() || f.IsRightDragged(); }

TEST_F(GraphHeldPress, ADragCutOffByABoxEndsWhereItStandsAndReportsOnce)
{
    struct Case
    {
        const char* what;
        int filter; // in the output equaliser: band 2, band 4, the high-pass
        std::function<QPoint(const CFilter&)> handle;
    };
    const Case cases[] = {
        {"band marker", 1, [](const CFilter& f) { return Centre(f); }},
        {"width box", 3, [](const CFilter& f) { return Centre(f.GetRightWidthBox()); }},
        {"crossover marker", 7, [](const CFilter& f) { return Centre(f); }},
    };
    SetNotifier(nullptr); // the real, modal box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEQ& eq = Eq(CCFStatic::ModeOutput, 0);
        Spread(eq);
        ShowPage(CCFStatic::ModeOutput, 0);
        owner.got.clear();
        CFilter& f = *eq.GetAt(c.filter);
        const WindowMouse mouse(graph.get());
        const QPoint marker = Centre(f);
        mouse.Move({500, 300});
        mouse.Move(marker);
        ASSERT_EQ(graph->GetHoveredFilter(), &f);
        const QPoint from = c.handle(f);
        mouse.Move(from);
        mouse.Press(from);
        mouse.Move(from + QPoint(60, 30));
        const FilterValues held = Values(f);
        ASSERT_TRUE(Dragged(f));

        EXPECT_EQ(ShowBoxWhile([&] { mouse.Release(from + QPoint(120, 50)); }), 1);
        EXPECT_FALSE(Dragged(f));
        EXPECT_EQ(Values(f), held);

        for (const QPoint p : {from + QPoint(-90, 20), from, QPoint(700, 100), QPoint(60, 250)})
            mouse.Move(p);
        EXPECT_EQ(Values(f), held);
        Tick();
        Tick();
        EXPECT_EQ(Reports(), std::vector<WPARAM>{static_cast<WPARAM>(c.filter)});

        // The next drag is a drag again.
        mouse.Move(c.handle(f));
        mouse.Press(c.handle(f));
        mouse.Move(c.handle(f) - QPoint(30, 20));
        mouse.Release(c.handle(f) - QPoint(30, 20));
        EXPECT_NE(Values(f), held);
        EXPECT_FALSE(Dragged(f));
        Tick(); // its report goes before the next case
    }
}

} // namespace
