#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14930: the transfer failed; line 14931 names failure kind 0 to 3
// (texts 14930 to 14933), 4 and 5 (the chosen interface is off: Bluetooth
// 28927, WiFi 28928), empty for any other kind; line 14929 the points an
// append kept before the failure (text 27120; 27134 for one), a blank when kept is negative.
class DamTransferFailDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int32_t KIND_BLUETOOTH_OFF = 4;
    static constexpr std::int32_t KIND_WIFI_OFF = 5;

    explicit DamTransferFailDlgC(std::int32_t kind, std::int32_t kept = -1);
    ~DamTransferFailDlgC() override;
};
