#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31316: the job holds an end point already.
class RodEndPtMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31316;

    RodEndPtMsgBoxC();
    ~RodEndPtMsgBoxC() override;
};
