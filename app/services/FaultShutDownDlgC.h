#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6520: the instrument was not switched off properly; shows
// the number the start-up gives (the device services count the abnormal
// shutdowns) behind a prefix text that says it is a count.
class FaultShutDownDlgC : public TableMsgBoxC
{
public:
    // The prefix of the count (text 521 is a program name elsewhere).
    static constexpr TEXT_ID PREFIX_TEXT = 23990;

    explicit FaultShutDownDlgC(std::uint32_t number);
    ~FaultShutDownDlgC() override;
};
