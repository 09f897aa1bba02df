#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31296: a road file could not be transmitted.
class RodTsmtFailedMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31296;

    RodTsmtFailedMsgBoxC();
    ~RodTsmtFailedMsgBoxC() override;
};
