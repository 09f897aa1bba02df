#pragma once
#include <cstdint>

#include "app/graphics/AngleBaseWdgC.h"

// A signed angle difference field; valid only while its type is 13.
class QELM_API AngleDifferenceWdgC : public AngleBaseWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 13;
    // An unbound field of the given width.
    explicit AngleDifferenceWdgC(std::int16_t width = -1);
    ~AngleDifferenceWdgC() override;

    bool isValid() const override;
};
