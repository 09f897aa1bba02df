/*
 * A rectangle held as four edges, with queries, shifts and set operations on them. The edges count
 * as inside for contains, while width and height are plain differences between them. A rectangle
 * of four zeros is the null value, which only intersect and unite treat specially; intersection
 * and unionWith work on the bare edges.
 */
#include "app/graphics/RectT.h"

#include <algorithm>

RectT::RectT(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    : left(l), top(t), right(r), bottom(b)
{
}

RectT::RectT(const PointT& topLeft, const PointT& bottomRight)
    : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
{
}

// Left 5 with width 10 gives right 14, the last column inside. width() then returns 9, so getSize
// does not give back the size passed in.
RectT::RectT(const PointT& topLeft, const SizeT& size)
    : left(topLeft.x), top(topLeft.y), right(wrapSub(wrapAdd(topLeft.x, size.width), 1)),
      bottom(wrapSub(wrapAdd(topLeft.y, size.height), 1))
{
}

void RectT::set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void RectT::setNull()
{
    set(0, 0, 0, 0);
}

bool RectT::isNull() const
{
    return left == 0 && top == 0 && right == 0 && bottom == 0;
}

// A rectangle one column wide is empty by this test, although contains still accepts its points.
bool RectT::isEmpty() const
{
    return left >= right || top >= bottom;
}

std::int32_t RectT::width() const
{
    return wrapSub(right, left);
}

std::int32_t RectT::height() const
{
    return wrapSub(bottom, top);
}

SizeT RectT::getSize() const
{
    return {width(), height()};
}

// Widened before multiplying, so large sides do not overflow. One reversed side makes the area
// negative.
std::int64_t RectT::area() const
{
    return static_cast<std::int64_t>(height()) * width();
}

bool RectT::contains(const PointT& p) const
{
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

// Shared edges count as inside, so a rectangle contains itself.
bool RectT::contains(const RectT& o) const
{
    return left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom;
}

RectT RectT::offsetBy(std::int32_t dx, std::int32_t dy) const
{
    return {wrapAdd(left, dx), wrapAdd(top, dy), wrapAdd(right, dx), wrapAdd(bottom, dy)};
}

RectT& RectT::offset(std::int32_t dx, std::int32_t dy)
{
    return *this = offsetBy(dx, dy);
}

RectT& RectT::offsetBack(std::int32_t dx, std::int32_t dy)
{
    return *this = offsetBy(wrapNeg(dx), wrapNeg(dy));
}

RectT RectT::operator-(const PointT& p) const
{
    return offsetBy(wrapNeg(p.x), wrapNeg(p.y));
}

RectT RectT::operator-(const SizeT& s) const
{
    return offsetBy(wrapNeg(s.width), wrapNeg(s.height));
}

RectT RectT::inflated(std::int32_t dx, std::int32_t dy) const
{
    return {wrapSub(left, dx), wrapSub(top, dy), wrapAdd(right, dx), wrapAdd(bottom, dy)};
}

RectT RectT::normalized() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

// Swaps reversed edges in place; normalized gives the same result as a copy.
void RectT::normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

// Rectangles that do not meet give reversed edges: columns 0 to 4 and 6 to 9 yield left 6, right
// 4, which isEmpty reports.
RectT RectT::intersection(const RectT& o) const
{
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
}

RectT RectT::unionWith(const RectT& o) const
{
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

// Null on either side gives null. Without the tests it would be taken for the single point (0, 0).
void RectT::intersect(const RectT& other)
{
    if (isNull())
        return;
    if (other.isNull()) {
        setNull();
        return;
    }
    *this = intersection(other);
}

// Null adds nothing. Otherwise joining it with columns 5 to 9 would stretch the result to 0 to 9.
void RectT::unite(const RectT& other)
{
    if (other.isNull())
        return;
    if (isNull()) {
        *this = other;
        return;
    }
    *this = unionWith(other);
}

bool RectT::operator==(const RectT& o) const
{
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}
