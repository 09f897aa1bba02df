/*
 * Declares a buttonless notice whose id selects its row in the message table.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12685: recorded.
class Road3DRecordDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12685;

    Road3DRecordDlgC();
    ~Road3DRecordDlgC() override;
};
