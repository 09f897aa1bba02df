#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

namespace LDR::SUB
{
// The start logo: a 288 x 160, 1-bit bitmap, checked and sent nowhere.
class StartlogoLoaderC : public SubLoaderC
{
public:
    explicit StartlogoLoaderC(int oType) : m_oType(oType) {}
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;

    // Every check over a bitmap file's bytes; 0 or 4. Reads nothing past length.
    static short checkBitmap(const uint8_t* bytes, size_t length);

private:
    int m_oType;
};
} // namespace LDR::SUB
