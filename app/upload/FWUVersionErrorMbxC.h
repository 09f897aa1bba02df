#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18895: the file the file manager picked fails its version check.
class FWUVersionErrorMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18895;
    FWUVersionErrorMbxC();
    ~FWUVersionErrorMbxC() override;
};
