#pragma once
#include "app/programs/iproad/RodMenuDlgC.h"

// The horizontal-method menu (31211): the alignment as principal points
// (their view) or as intersection points (their view, only while every
// principal point carries an IP number; else box 31313).
class RodCHMDlgC : public RodMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31211;
    static constexpr std::int16_t SOFTKEY_BAR = 31212;
    static constexpr std::int16_t PRINCIPAL_SOFTKEY = 31213;
    static constexpr std::int16_t IP_SOFTKEY = 31214;
    static constexpr std::int16_t PRINCIPAL_ENTRY = 31215;
    static constexpr std::int16_t IP_ENTRY = 31216;
    static constexpr std::int32_t VALUE_IP_VIEW = 1;

    RodCHMDlgC();
    ~RodCHMDlgC() override;

    // Read from the last record backwards: false at the first point of IP
    // number 0; true otherwise (also for a job without principal points).
    static bool allPointsHaveIpNumber();

protected:
    void onCommand(CommandC*& command) override;
};
