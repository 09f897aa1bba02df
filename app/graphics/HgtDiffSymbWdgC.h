#pragma once
#include "app/graphics/SymbolWdgC.h"

// The built-in symbol in front of height difference values.
class QELM_API HgtDiffSymbWdgC : public SymbolWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 47;

    HgtDiffSymbWdgC();
    ~HgtDiffSymbWdgC() override;
};
