#pragma once
#include <cstdint>

#include "app/graphics/AngleBaseWdgC.h"

// An angle field; valid only while its type is 12.
class QELM_API AngleWdgC : public AngleBaseWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 12;
    // An unbound field of the given width.
    explicit AngleWdgC(std::int16_t width = -1);
    ~AngleWdgC() override;

    bool isValid() const override;
};
