// The bitmap registry: pictures are painted once and kept; plain bitmaps are drawn straight by their fills
// each time and never kept.
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <map>

namespace {

constexpr UINT kPlain = 5;   // a red fill of 4 x 3
constexpr UINT kPicture = 7; // a green picture of 2 x 2

std::map<UINT, int>& Painted()
{
    static std::map<UINT, int> painted;
    return painted;
}

QPixmap Paint(UINT id)
{
    ++Painted()[id];
    if (id != kPlain && id != kPicture)
        return {};
    QPixmap pm(id == kPlain ? QSize(4, 3) : QSize(2, 2));
    pm.fill(id == kPlain ? Qt::red : Qt::green);
    return pm;
}

bool IsPlain(UINT id) { return id == kPlain; }

void DrawPlain(QPainter& painter, const QPoint& at, UINT id)
{
    if (id == kPlain)
        painter.fillRect(QRect(at, QSize(4, 3)), Qt::red);
}

class BitmapRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Painted().clear();
        SetBitmapPainter(&Paint, {&IsPlain, &DrawPlain});
    }
    void TearDown() override { SetBitmapPainter(nullptr); }

    // The bitmap of `id` drawn at (3, 2) on a white 10 x 8 image.
    static QImage Drawn(UINT id)
    {
        QImage image(10, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawBitmap(painter, QPoint(3, 2), id);
        painter.end();
        return image;
    }

    // The part of `image` that is not white.
    static QRect Covered(const QImage& image)
    {
        QRect covered;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    covered |= QRect(x, y, 1, 1);
        return covered;
    }
};

TEST_F(BitmapRegistry, APlainBitmapIsDrawnByItsFillsAndNeitherPaintedNorKept)
{
    for (int round = 0; round < 3; ++round) {
        const QImage image = Drawn(kPlain);
        EXPECT_EQ(Covered(image), QRect(3, 2, 4, 3));
        EXPECT_EQ(image.pixelColor(6, 4), QColor(Qt::red));
    }
    EXPECT_EQ(Painted().count(kPlain), 0u);
    EXPECT_EQ(KeptBitmapBytes(), 0);

    // Asked for as a pixmap, it is painted anew on every call and still not kept.
    EXPECT_EQ(Bitmap(kPlain).size(), QSize(4, 3));
    EXPECT_NE(Bitmap(kPlain).cacheKey(), Bitmap(kPlain).cacheKey());
    EXPECT_EQ(Painted()[kPlain], 3);
    EXPECT_EQ(KeptBitmapBytes(), 0);
}

TEST_F(BitmapRegistry, APictureIsPaintedOnceAndDrawnFromTheKeptCopy)
{
    for (int round = 0; round < 3; ++round) {
        const QImage image = Drawn(kPicture);
        EXPECT_EQ(Covered(image), QRect(3, 2, 2, 2));
        EXPECT_EQ(image.pixelColor(4, 3), QColor(Qt::green));
    }
    EXPECT_EQ(Bitmap(kPicture).cacheKey(), Bitmap(kPicture).cacheKey());
    EXPECT_EQ(Painted()[kPicture], 1);
    EXPECT_EQ(KeptBitmapBytes(), Bitmap(kPicture).depth() / 8 * 4);
}

TEST_F(BitmapRegistry, WithoutPlainBitmapsEveryBitmapIsAKeptPicture)
{
    SetBitmapPainter(&Paint);
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(Covered(Drawn(kPlain)), QRect(3, 2, 4, 3));
    EXPECT_EQ(Painted()[kPlain], 1);
    EXPECT_EQ(KeptBitmapBytes(), Bitmap(kPlain).depth() / 8 * 12);
}

TEST_F(BitmapRegistry, NoIdAnUnknownIdAndNoPainterDrawNothing)
{
    EXPECT_TRUE(Covered(Drawn(0)).isEmpty());
    EXPECT_TRUE(Covered(Drawn(99)).isEmpty());
    EXPECT_EQ(Painted().count(0), 0u);
    SetBitmapPainter(nullptr);
    EXPECT_TRUE(Covered(Drawn(kPlain)).isEmpty());
    EXPECT_TRUE(Covered(Drawn(kPicture)).isEmpty());
    EXPECT_TRUE(Bitmap(kPicture).isNull());
}

} // namespace
