#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A grade (percent) field; its layout record has no width.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API PercentWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 53;
    // An unbound field.
    PercentWdgC();
    ~PercentWdgC() override;

    // Reads the record, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
};
