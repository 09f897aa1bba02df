#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4995, closing itself after 800 ms: a point from the job has been taken (tie distance, area, point projection, reference line).
class ArePointSelectedDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4995;

    ArePointSelectedDlgC();
    ~ArePointSelectedDlgC() override;
};
