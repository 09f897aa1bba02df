#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A length difference field; its layout record has no width.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API LengthDifferenceWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 35;
    // An unbound field.
    LengthDifferenceWdgC();
    ~LengthDifferenceWdgC() override;

    // Reads the record, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
};
