#pragma once
#include "app/upload/FWUXItemMbxC.h"

// Box 18850: no usable package for the language upload.
class FWUXLanguageMbxC : public FWUXItemMbxC
{
public:
    static constexpr std::int16_t BOX_ID = 18850;
    FWUXLanguageMbxC();
    ~FWUXLanguageMbxC() override;
};
