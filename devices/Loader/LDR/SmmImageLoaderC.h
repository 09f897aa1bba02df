#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

// The main-board image, staged in the data flash: body at 0x181000, its
// descriptor block at 0x180000; slot 11.
class SmmImageLoaderC : public SubLoaderC
{
public:
    static constexpr uint32_t BODY_OFFSET = 0x181000;
    static constexpr uint32_t DESCRIPTOR_OFFSET = 0x180000;
    static constexpr uint32_t DESCRIPTOR_MAGIC = 0x15263748;
    static constexpr uint32_t LOAD_ADDRESS = 0x08000000;
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
};
