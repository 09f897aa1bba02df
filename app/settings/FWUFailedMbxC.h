#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18880: an upload failed while the stick is in.
class FWUFailedMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18880;
    FWUFailedMbxC();
    ~FWUFailedMbxC() override;
};
