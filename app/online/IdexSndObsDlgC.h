#pragma once
#include <cstdint>

#include "app/online/IdexSndJobDlgC.h"

// Dialog 8500 with IDEX selected: the measurement job in one pass.
class IdexSndObsDlgC : public IdexSndJobDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8500;
    IdexSndObsDlgC();
};
