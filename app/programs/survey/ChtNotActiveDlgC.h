#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8220, closing itself after 1,600 ms: the check tie is not available in this program (alarm beep).
class ChtNotActiveDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8220;

    ChtNotActiveDlgC();
    ~ChtNotActiveDlgC() override;
};
