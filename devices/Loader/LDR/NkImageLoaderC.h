#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

// The operating-system image: flash disk from 0x200000 in 512 KiB chunks,
// passing over unusable blocks; slot 0.
class NkImageLoaderC : public SubLoaderC
{
public:
    static constexpr uint32_t IMAGE_OFFSET = 0x200000;
    static constexpr uint32_t CHUNK = 0x80000;
    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;
};
