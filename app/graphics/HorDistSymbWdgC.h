#pragma once
#include "app/graphics/SymbolWdgC.h"

// The built-in symbol in front of horizontal distance values.
class QELM_API HorDistSymbWdgC : public SymbolWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 46;

    HorDistSymbWdgC();
    ~HorDistSymbWdgC() override;
};
