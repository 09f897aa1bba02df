#include "app/graphics/HorDistSymbWdgC.h"

namespace
{
const std::uint8_t PICTURE[13] = {0x00, 0x50, 0x50, 0x58, 0x58, 0x58, 0x5C, 0x5C, 0x5C, 0x5E, 0x5E, 0x5E, 0x00};
} // namespace

HorDistSymbWdgC::HorDistSymbWdgC() : SymbolWdgC(TYPE, PICTURE)
{
}

HorDistSymbWdgC::~HorDistSymbWdgC() = default;
