#pragma once
#include "devices/Loader/FWRefresherIC.h"

// The firmware refresher: erases the whole flash disk behind the flash
// storage object's "DSK1:" handle.
class FWRefresherC : public FWRefresherIC
{
public:
    // Created on first use and kept; takes the slot when it is empty.
    static FWRefresherC* getInstance();

    short erase(FlashDiskC& flash) override;
};
