#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8230, closing itself after 1,600 ms: there are not two different measured points.
class ChtNot2MeasDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8230;

    ChtNot2MeasDlgC();
    ~ChtNot2MeasDlgC() override;
};
