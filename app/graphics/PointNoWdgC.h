#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A point number field, its width in characters read from the layout.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API PointNoWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 16;
    // An unbound field of the given width.
    explicit PointNoWdgC(std::int16_t width = -1);
    ~PointNoWdgC() override;

    // Reads the record and the width, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
};
