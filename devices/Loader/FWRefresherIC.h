#pragma once
#include "devices/interface/ProviderSlot.h"

class FlashDiskC;

// The firmware refresher of the loaders: erases the flash disk through the
// flash storage object's "DSK1:" handle (FWRefresherC, installed by the
// system manager). With the slot empty an erase is answered as failed.
class FWRefresherIC
{
public:
    static constexpr short RC_ERASE_FAILED = 29959;

    virtual ~FWRefresherIC() = default;
    // 0, or 29959 when the platform refused the erase.
    virtual short erase(FlashDiskC& flash) = 0;

    DUNV_PROVIDER_SLOT(FWRefresherIC)
};
