#include "app/graphics/SlopeDistSymbWdgC.h"

namespace
{
const std::uint8_t PICTURE[13] = {0x00, 0x20, 0x20, 0x50, 0x50, 0x68, 0x68, 0x74, 0x74, 0x7A, 0x7A, 0x7C, 0x00};
} // namespace

SlopeDistSymbWdgC::SlopeDistSymbWdgC() : SymbolWdgC(TYPE, PICTURE)
{
}

SlopeDistSymbWdgC::~SlopeDistSymbWdgC() = default;
