#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A plain number field, its width in characters read from the layout.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API NumericWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 32;
    // An unbound field of the given width.
    explicit NumericWdgC(std::int16_t width = -1);
    ~NumericWdgC() override;

    // Reads the record and the width, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
};
