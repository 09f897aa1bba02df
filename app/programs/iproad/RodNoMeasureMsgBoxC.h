#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31286: recording without a measurement.
class RodNoMeasureMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31286;

    RodNoMeasureMsgBoxC();
    ~RodNoMeasureMsgBoxC() override;
};
