#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 1775 after a wrong start-up PIN: the entries left before the
// lock (alarm beep; OK closes it).
class PinEntryInfoDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1775;

    PinEntryInfoDlgC();
    ~PinEntryInfoDlgC() override;

    void setEntriesLeft(std::int32_t left);
};
