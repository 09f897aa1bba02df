#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1950: the EDM settings are saved (closes after 100 ms).
class EsuSaveDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1950;

    EsuSaveDlgC();
    ~EsuSaveDlgC() override;
};
