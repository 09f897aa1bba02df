#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1940: leave the EDM settings without saving? (alarm beep; 1 leaves).
class EsuTermDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1940;

    EsuTermDlgC();
    ~EsuTermDlgC() override;
};
