#pragma once
#include <cstdint>

#include "app/online/IdexSndJobDlgC.h"

// Dialog 8440 with IDEX selected: the code list as one IDEX file, written
// at the computer's first "?" with every line acknowledged.
class IdexCodeSndDlgC : public IdexSndJobDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8440;

    IdexCodeSndDlgC();
    ~IdexCodeSndDlgC() override = default;
};
