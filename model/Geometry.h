// Points and rectangles of the model's graph geometry. Right and bottom are exclusive, so width is
// right - left and the centre uses integer division; convert to QRect only when painting (QRect::right()
// differs by one).
#pragma once

struct Point
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

// Single-precision point for antialiased curves.
struct PointF
{
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Point CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};
