#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

// The boot loader (variant 1, flash disk from 0x80000, slot 2) and the
// first-boot loader (variant 2, data flash from 0, slot 3).
class BootLoaderLoaderC : public SubLoaderC
{
public:
    explicit BootLoaderLoaderC(int variant) : m_variant(variant) {}
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;

private:
    int m_variant;
};
