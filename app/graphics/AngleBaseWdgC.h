#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// Base of the angle and angle-difference fields: a value field with its
// width in characters read from the layout.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API AngleBaseWdgC : public LeafWdgC
{
public:
    // An unbound field of the given width.
    AngleBaseWdgC(WDG_TYPE type, std::int16_t width);
    ~AngleBaseWdgC() override;

    // Reads the record and the width, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
};
