// The release text is made from the indices: the multiple, then the attack time times that multiple.
#include "model/ReleaseText.h"

#include <gtest/gtest.h>

TEST(ReleaseText, MultiplesTheAttackTimeInTenthsBelowOneMillisecondAndWholeAbove)
{
    struct Case
    {
        int attack, release;
        const char* text;
    };
    for (const Case& c : {Case{0, 5, "32X(9.6ms)"}, Case{7, 0, "2X(2ms)"}, Case{10, 1, "4X(16ms)"},
                          Case{0, 0, "2X(0.6ms)"}, Case{106, 5, "32X(3200ms)"}, Case{6, 2, "6X(5.4ms)"},
                          Case{3, 3, "8X(4.8ms)"}, Case{50, 4, "16X(704ms)"}})
        EXPECT_EQ(LimitReleaseText(c.attack, c.release), c.text) << c.attack << ", " << c.release;
}

TEST(ReleaseText, IndicesOutsideTheirRangesAreHeldToThem)
{
    EXPECT_EQ(LimitReleaseText(-4, -1), "2X(0.6ms)");
    EXPECT_EQ(LimitReleaseText(500, 9), "32X(3200ms)");
}
