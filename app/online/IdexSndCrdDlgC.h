#pragma once
#include <cstdint>

#include "app/online/IdexSndJobDlgC.h"

// Dialog 8480 with IDEX selected: the fixed-point job in one pass.
class IdexSndCrdDlgC : public IdexSndJobDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8480;
    IdexSndCrdDlgC();
};
