#pragma once
#include <cstdint>

#include "app/graphics/GeometryMath.h"

struct PointT;

// A pixel size. Not clamped: negative values pass through every operation.
struct SizeT
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    SizeT() = default;
    SizeT(std::int32_t w, std::int32_t h) : width(w), height(h) {}

    SizeT offsetBy(std::int32_t dw, std::int32_t dh) const { return {wrapAdd(width, dw), wrapAdd(height, dh)}; }
    SizeT& offset(std::int32_t dw, std::int32_t dh) { return *this = offsetBy(dw, dh); }

    SizeT operator+(const SizeT& o) const { return {wrapAdd(width, o.width), wrapAdd(height, o.height)}; }
    SizeT operator-(const SizeT& o) const { return {wrapSub(width, o.width), wrapSub(height, o.height)}; }
    SizeT operator+(const PointT& p) const;
    SizeT operator-(const PointT& p) const;
    SizeT operator-() const { return {wrapNeg(width), wrapNeg(height)}; }
    SizeT& operator+=(const SizeT& o) { return *this = *this + o; }
    SizeT& operator-=(const SizeT& o) { return *this = *this - o; }
    SizeT& operator+=(const PointT& p);
    SizeT& operator-=(const PointT& p);
    bool operator==(const SizeT& o) const { return width == o.width && height == o.height; }
    bool operator!=(const SizeT& o) const { return !(*this == o); }
};
