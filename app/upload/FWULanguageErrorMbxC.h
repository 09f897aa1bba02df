#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18890: the file the file manager picked fails its language check.
class FWULanguageErrorMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18890;
    FWULanguageErrorMbxC();
    ~FWULanguageErrorMbxC() override;
};
