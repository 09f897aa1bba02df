#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A distance field: the adget formats the distance in the display unit,
// padded or cut to the width in characters read from the layout.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API DistanceWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 14;
    // An unbound field of the given width.
    explicit DistanceWdgC(std::int16_t width = -1);
    ~DistanceWdgC() override;

    // Reads the record and the width, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
};
