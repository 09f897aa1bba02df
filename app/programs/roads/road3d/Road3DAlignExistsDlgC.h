#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12615: an alignment of that name exists.
class Road3DAlignExistsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12615;

    Road3DAlignExistsDlgC();
    ~Road3DAlignExistsDlgC() override;
};
