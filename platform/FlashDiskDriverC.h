#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The simulated flash disk "DSK1:" that holds the operating-system image on
// the instrument. It opens, so the flash-disk object finds it. An erase
// request is counted and erases nothing (the host has no image to lose); the
// other image refresh requests belong to the loaders and are refused until
// they exist.
class FlashDiskDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_DISK_ERASE = 0x72000;

    static FlashDiskDriverC& instance();

    int eraseCount() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override { m_erases = 0; }

private:
    int m_erases = 0;
};

} // namespace plat
