#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

// A height parameter field; its layout record has no width.
// The text comes from the adget and is drawn by the leaf rule.
class QELM_API HeightParameterWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 36;
    // An unbound field.
    HeightParameterWdgC();
    ~HeightParameterWdgC() override;

    // Reads the record, then binds the adget to this field.
    bool deserialize(UIiStreamC& in) override;
};
