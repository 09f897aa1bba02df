/*
 * Declares a message box whose id selects its row in the road message table.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12670: no distance measured.
class Road3DNoDistDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12670;

    Road3DNoDistDlgC();
    ~Road3DNoDistDlgC() override;
};
