/*
 * Pins down the integer arithmetic of points, sizes and rectangles and the rounding of doubles. A
 * rectangle is four edges, and the tests fix what that means: right and bottom still belong to it,
 * while width and height are plain differences of edges. Forms that return a copy are checked
 * beside those that work in place, because union and intersection differ between the two when a
 * rectangle is null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"
#include "app/graphics/Rounding.h"
#include "app/graphics/SizeT.h"

namespace {

void expectRect(const RectT& r, int l, int t, int rr, int b)
{
    // A failure is reported at this line and not at the caller's, so the message prints the edges
    // found.
    EXPECT_EQ(r, RectT(l, t, rr, b)) << "(" << r.left << ", " << r.top << ", " << r.right << ", "
                                     << r.bottom << ")";
}

} // namespace

TEST(Geometry, PointAndSizeArithmetic)
{
    const PointT p(3, -4);
    const SizeT s(10, 20);
    EXPECT_EQ(PointT(), PointT(0, 0));
    EXPECT_EQ(p + PointT(1, 1), PointT(4, -3));
    EXPECT_EQ(p + s, PointT(13, 16));
    EXPECT_EQ(p - s, PointT(-7, -24));
    EXPECT_EQ(PointT(5, 5) - PointT(2, 7), SizeT(3, -2));
    EXPECT_EQ(-p, PointT(-3, 4));
    EXPECT_EQ(p.offsetBy(2, 2), PointT(5, -2));

    PointT q = p;
    q.offset(1, 2);
    q += s;
    q -= PointT(1, 1);
    q -= SizeT(3, 3);
    q += PointT(0, 0);
    // The steps give (4, -2), (14, 18), (13, 17) and then (10, 14).
    EXPECT_EQ(q, PointT(10, 14));
    EXPECT_NE(q, p);

    SizeT t = s;
    t += SizeT(1, 1);
    t -= PointT(2, 2);
    EXPECT_EQ(t, SizeT(9, 19));
    EXPECT_EQ(-t, SizeT(-9, -19)) << "sizes are not clamped";
    EXPECT_EQ(s - SizeT(20, 30), SizeT(-10, -10));
    EXPECT_EQ(s + PointT(1, 2), SizeT(11, 22));
    // Sizes offset like points: a copy, or in place returning the size.
    EXPECT_EQ(s.offsetBy(-15, 5), SizeT(-5, 25));
    EXPECT_EQ(s, SizeT(10, 20));
    SizeT u = s;
    EXPECT_EQ(&u.offset(1, -30), &u);
    EXPECT_EQ(u, SizeT(11, -10));
    // INT_MAX + 1 comes out as INT_MIN and INT_MIN - 1 as INT_MAX.
    EXPECT_EQ(SizeT(INT_MAX, INT_MIN).offsetBy(1, -1), SizeT(INT_MIN, INT_MAX));
    // The ends of the range wrap round instead of being undefined.
    EXPECT_EQ(PointT(INT_MAX, 0) + PointT(1, 0), PointT(INT_MIN, 0));
    // INT_MIN has no positive counterpart, so negating it gives it back.
    EXPECT_EQ(-PointT(INT_MIN, 0), PointT(INT_MIN, 0));
}

TEST(Geometry, RectangleFromPointAndSizeHasInclusiveBounds)
{
    const RectT r(PointT(10, 20), SizeT(5, 3));
    // The right edge is 10 + 5 - 1 = 14 and the bottom 20 + 3 - 1 = 22.
    expectRect(r, 10, 20, 14, 22);
    // This is right - left, one less than the width passed in, so getSize() fed back to the
    // constructor gives a smaller rectangle. The area follows as 4 * 2.
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.height(), 2);
    EXPECT_EQ(r.getSize(), SizeT(4, 2));
    EXPECT_EQ(r.area(), 8);
    EXPECT_TRUE(r.contains(PointT(14, 22)));
    EXPECT_TRUE(r.contains(PointT(10, 20)));
    EXPECT_FALSE(r.contains(PointT(15, 22)));
    EXPECT_FALSE(r.contains(PointT(10, 19)));
    EXPECT_EQ(r.topLeft(), PointT(10, 20));
    EXPECT_EQ(r.topRight(), PointT(14, 20));
    EXPECT_EQ(r.bottomLeft(), PointT(10, 22));
    EXPECT_EQ(r.bottomRight(), PointT(14, 22));
    expectRect(RectT(PointT(1, 2), PointT(3, 4)), 1, 2, 3, 4);

    EXPECT_TRUE(r.contains(RectT(10, 20, 14, 22)));
    EXPECT_TRUE(r.contains(RectT(11, 21, 12, 21)));
    EXPECT_FALSE(r.contains(RectT(9, 20, 14, 22)));
    EXPECT_FALSE(r.contains(RectT(10, 20, 14, 23)));

    RectT s;
    s.setLeft(1);
    s.setTop(2);
    s.setRight(3);
    s.setBottom(4);
    EXPECT_EQ(s.getLeft() + s.getTop() + s.getRight() + s.getBottom(), 10);
    s.set(5, 6, 7, 8);
    expectRect(s, 5, 6, 7, 8);
}

TEST(Geometry, NullAndEmptyRectangles)
{
    struct Case
    {
        RectT rect;
        bool null, empty;
    };
    // Null means that all four edges are zero, empty that width() or height() is not above zero.
    // {3, 3, 3, 3} is empty although its inclusive bounds hold one point, and {5, 5, 1, 9} is
    // empty because its width is -4.
    const Case cases[] = {
        {RectT(), true, true},
        {RectT(3, 3, 3, 3), false, true},
        {RectT(0, 0, 1, 0), false, true},
        {RectT(0, 0, 1, 1), false, false},
        {RectT(5, 5, 1, 9), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.isNull(), c.null);
        EXPECT_EQ(c.rect.isEmpty(), c.empty);
    }
    RectT r(1, 2, 3, 4);
    r.setNull();
    EXPECT_TRUE(r.isNull());
}

TEST(Geometry, MovingAndInflating)
{
    const RectT r(10, 20, 30, 40);
    expectRect(r.offsetBy(1, -1), 11, 19, 31, 39);
    expectRect(r + PointT(2, 3), 12, 23, 32, 43);
    expectRect(r + SizeT(2, 3), 12, 23, 32, 43);
    expectRect(r - PointT(2, 3), 8, 17, 28, 37);
    expectRect(r - SizeT(2, 3), 8, 17, 28, 37);
    // Each side moves outwards, so the width grows by twice the amount, from 20 to 24. Negative
    // amounts shrink the rectangle.
    expectRect(r.inflated(2, 5), 8, 15, 32, 45);
    expectRect(r.inflated(SizeT(-1, -1)), 11, 21, 29, 39);

    RectT m = r;
    m.offset(5, 5);
    m += PointT(1, 1);
    m -= SizeT(6, 6);
    expectRect(m, 10, 20, 30, 40);
    m.offsetBack(10, 20);
    expectRect(m, 0, 0, 20, 20);
    m += SizeT(1, 2);
    m -= PointT(1, 2);
    expectRect(m, 0, 0, 20, 20);
}

TEST(Geometry, NormalizingSwapsInvertedEdges)
{
    const RectT inverted(10, 40, 2, 5);
    expectRect(inverted.normalized(), 2, 5, 10, 40);
    RectT r = inverted;
    r.normalize();
    expectRect(r, 2, 5, 10, 40);
    // Each axis is put in order by itself: here only top and bottom change places.
    RectT halfInverted(1, 9, 5, 3);
    halfInverted.normalize();
    expectRect(halfInverted, 1, 3, 5, 9);
}

TEST(Geometry, IntersectionAndUnion)
{
    struct Case
    {
        RectT a, b;
        RectT intersection, unionWith; // the copying forms
        RectT intersect, unite;        // in place on a
    };
    const RectT null;
    // Intersection takes the larger left and top and the smaller right and bottom, union the
    // reverse. The copying forms apply this to null as well, so max(0, 3) and min(0, 8) give {3,
    // 4, 0, 0}. In place, null makes the intersection null and leaves the union as the other
    // rectangle.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
        // Disjoint: the result stays inverted.
        {{0, 0, 5, 5}, {10, 10, 20, 20}, {10, 10, 5, 5}, {0, 0, 20, 20}, {10, 10, 5, 5}, {0, 0, 20, 20}},
        // The null rectangle has no area for the in-place forms only.
        {null, {3, 4, 8, 9}, {3, 4, 0, 0}, {0, 0, 8, 9}, null, {3, 4, 8, 9}},
        {{3, 4, 8, 9}, null, {3, 4, 0, 0}, {0, 0, 8, 9}, null, {3, 4, 8, 9}},
        {{-5, -5, -1, -1}, {-3, -3, 2, 2}, {-3, -3, -1, -1}, {-5, -5, 2, 2}, {-3, -3, -1, -1}, {-5, -5, 2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.a.unionWith(c.b), c.unionWith);
        RectT i = c.a;
        i.intersect(c.b);
        EXPECT_EQ(i, c.intersect);
        RectT u = c.a;
        u.unite(c.b);
        EXPECT_EQ(u, c.unite);
    }
}

TEST(Geometry, RoundingHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        std::int16_t asShort;
        std::int32_t asInt;
    };
    // The short keeps the low 16 bits, while the int is held at the ends of its range. 40000
    // becomes 40000 - 65536 = -25536. 3e9 is 45776 * 65536 + 24064, so the short comes from the
    // full value; the low bits of INT32_MAX would give -1.
    const Case cases[] = {
        {2.5, 3, 3},          {-2.5, -3, -3},         {-0.4, 0, 0},        {-0.5, -1, -1},
        {0.49999, 0, 0},      {1.5, 2, 2},            {-1.49, -1, -1},     {0.0, 0, 0},
        {32767.4, 32767, 32767}, {40000.0, -25536, 40000}, {-40000.0, 25536, -40000},
        {65536.0, 0, 65536},  {3e9, 24064, INT32_MAX}, {-3e9, -24064, INT32_MIN},
        {1e300, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToShort(c.value), c.asShort) << c.value;
        EXPECT_EQ(roundToInt(c.value), c.asInt) << c.value;
    }
    // NaN fails every ordered comparison, so range checks alone would not settle it; both
    // functions must give zero.
    EXPECT_EQ(roundToShort(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}
