#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18870: no usable package, but one for another version.
class FWUVersionXMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18870;
    FWUVersionXMbxC();
    ~FWUVersionXMbxC() override;
};
