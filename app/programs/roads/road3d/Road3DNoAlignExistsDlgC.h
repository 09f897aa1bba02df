#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12620: no alignment to work with.
class Road3DNoAlignExistsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12620;

    Road3DNoAlignExistsDlgC();
    ~Road3DNoAlignExistsDlgC() override;
};
