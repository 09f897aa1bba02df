#include "app/graphics/HgtDiffSymbWdgC.h"

namespace
{
const std::uint8_t PICTURE[13] = {0x00, 0x40, 0x40, 0x60, 0x60, 0x70, 0x70, 0x78, 0x78, 0x7C, 0x00, 0x7C, 0x00};
} // namespace

HgtDiffSymbWdgC::HgtDiffSymbWdgC() : SymbolWdgC(TYPE, PICTURE)
{
}

HgtDiffSymbWdgC::~HgtDiffSymbWdgC() = default;
