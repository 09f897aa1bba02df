#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8195: shown while a face is stored; closes itself after 100 ms.
class CalMeasWaitDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8195;

    CalMeasWaitDlgC();
    ~CalMeasWaitDlgC() override;
};
