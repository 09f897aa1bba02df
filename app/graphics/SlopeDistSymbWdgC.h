#pragma once
#include "app/graphics/SymbolWdgC.h"

// The built-in symbol in front of slope distance values.
class QELM_API SlopeDistSymbWdgC : public SymbolWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 45;

    SlopeDistSymbWdgC();
    ~SlopeDistSymbWdgC() override;
};
