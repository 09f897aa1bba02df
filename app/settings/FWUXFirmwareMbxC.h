#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18855: no firmware package in the upload folder.
class FWUXFirmwareMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18855;
    FWUXFirmwareMbxC();
    ~FWUXFirmwareMbxC() override;
};
