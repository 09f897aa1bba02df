#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 5170, closing itself after 1600 ms: the height transfer is not offered
// in the program that runs.
class HgtNotActiveDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5170;

    HgtNotActiveDlgC();
    ~HgtNotActiveDlgC() override;
};
