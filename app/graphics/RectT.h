#pragma once
#include <cstdint>

#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"

// A pixel rectangle with inclusive bounds: built from a top-left point and a
// size (w, h) it covers left .. left + w - 1. (0, 0, 0, 0) is the null
// rectangle, which the in-place intersect and unite treat as "no area".
struct RectT
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    RectT() = default;
    RectT(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
    RectT(const PointT& topLeft, const PointT& bottomRight);
    RectT(const PointT& topLeft, const SizeT& size);

    void set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
    void setNull();
    bool isNull() const;
    // Also true for a rectangle one pixel wide or high.
    bool isEmpty() const;

    std::int32_t getLeft() const { return left; }
    std::int32_t getTop() const { return top; }
    std::int32_t getRight() const { return right; }
    std::int32_t getBottom() const { return bottom; }
    void setLeft(std::int32_t v) { left = v; }
    void setTop(std::int32_t v) { top = v; }
    void setRight(std::int32_t v) { right = v; }
    void setBottom(std::int32_t v) { bottom = v; }

    PointT topLeft() const { return {left, top}; }
    PointT topRight() const { return {right, top}; }
    PointT bottomLeft() const { return {left, bottom}; }
    PointT bottomRight() const { return {right, bottom}; }

    // right - left: one less than the pixel columns covered.
    std::int32_t width() const;
    // bottom - top: one less than the pixel rows covered.
    std::int32_t height() const;
    SizeT getSize() const;
    std::int64_t area() const;

    bool contains(const PointT& p) const;
    bool contains(const RectT& other) const;

    RectT offsetBy(std::int32_t dx, std::int32_t dy) const;
    RectT& offset(std::int32_t dx, std::int32_t dy);
    // Moves by (-dx, -dy).
    RectT& offsetBack(std::int32_t dx, std::int32_t dy);
    RectT operator+(const PointT& p) const { return offsetBy(p.x, p.y); }
    RectT operator+(const SizeT& s) const { return offsetBy(s.width, s.height); }
    RectT operator-(const PointT& p) const;
    RectT operator-(const SizeT& s) const;
    RectT& operator+=(const PointT& p) { return offset(p.x, p.y); }
    RectT& operator+=(const SizeT& s) { return offset(s.width, s.height); }
    RectT& operator-=(const PointT& p) { return offsetBack(p.x, p.y); }
    RectT& operator-=(const SizeT& s) { return offsetBack(s.width, s.height); }

    RectT inflated(std::int32_t dx, std::int32_t dy) const;
    RectT inflated(const SizeT& s) const { return inflated(s.width, s.height); }

    RectT normalized() const;
    void normalize();

    // Edge-wise, whatever comes out; the result may be inverted.
    RectT intersection(const RectT& other) const;
    RectT unionWith(const RectT& other) const;
    // In place, with the null rectangle as "no area".
    void intersect(const RectT& other);
    void unite(const RectT& other);

    bool operator==(const RectT& o) const;
    bool operator!=(const RectT& o) const { return !(*this == o); }
};
