#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The simulated flash disk "DSK1:" that holds the operating-system image on
// the instrument. It opens, so the flash-disk object finds it; the image
// refresh requests belong to the loaders and are refused until they exist.
class FlashDiskDriverC : public StreamDriverC
{
public:
    static FlashDiskDriverC& instance();

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override {}
};

} // namespace plat
