#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4300, closing itself after 800 ms: the typed coordinates or
// bearing and distance are incomplete.
class StoErrorManualEntryDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4300;

    StoErrorManualEntryDlgC();
    ~StoErrorManualEntryDlgC() override;
};
