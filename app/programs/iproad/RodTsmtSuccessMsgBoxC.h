#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31299: a road file was transmitted.
class RodTsmtSuccessMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31299;

    RodTsmtSuccessMsgBoxC();
    ~RodTsmtSuccessMsgBoxC() override;
};
