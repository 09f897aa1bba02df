/*
 * Gives pixel positions their arithmetic with each other and with sizes. Sums, differences and
 * negations go through wrapAdd, wrapSub and wrapNeg, because overflow of the plain signed
 * operators would be undefined. The SizeT operators that take a point have their bodies here since
 * they read x and y and so need the complete PointT.
 */
#pragma once
#include <cstdint>

#include "app/graphics/GeometryMath.h"
#include "app/graphics/SizeT.h"

// A pixel position; the origin is the top-left pixel, y grows downwards.
struct PointT
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    PointT() = default;
    PointT(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    PointT offsetBy(std::int32_t dx, std::int32_t dy) const { return {wrapAdd(x, dx), wrapAdd(y, dy)}; }
    PointT& offset(std::int32_t dx, std::int32_t dy) { return *this = offsetBy(dx, dy); }

    PointT operator+(const PointT& o) const { return offsetBy(o.x, o.y); }
    PointT operator+(const SizeT& s) const { return offsetBy(s.width, s.height); }
    PointT operator-(const SizeT& s) const { return {wrapSub(x, s.width), wrapSub(y, s.height)}; }
    // The distance between two points is a size: (10, 8) - (4, 3) gives width 6 and height 5.
    SizeT operator-(const PointT& o) const { return {wrapSub(x, o.x), wrapSub(y, o.y)}; }
    PointT operator-() const { return {wrapNeg(x), wrapNeg(y)}; }
    PointT& operator+=(const PointT& o) { return *this = *this + o; }
    PointT& operator+=(const SizeT& s) { return *this = *this + s; }
    // Spelled out because point minus point gives a SizeT, not a PointT.
    PointT& operator-=(const PointT& o) { return *this = {wrapSub(x, o.x), wrapSub(y, o.y)}; }
    PointT& operator-=(const SizeT& s) { return *this = *this - s; }
    bool operator==(const PointT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PointT& o) const { return !(*this == o); }
};

inline SizeT SizeT::operator+(const PointT& p) const
{
    return {wrapAdd(width, p.x), wrapAdd(height, p.y)};
}

inline SizeT SizeT::operator-(const PointT& p) const
{
    return {wrapSub(width, p.x), wrapSub(height, p.y)};
}

inline SizeT& SizeT::operator+=(const PointT& p)
{
    return *this = *this + p;
}

inline SizeT& SizeT::operator-=(const PointT& p)
{
    return *this = *this - p;
}
