#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

class ProgressBarAdgC;

// Message box 7090 of the main object's storage check: a bar of the storage
// usage handed in and a line with the number it passes (500, 100 or 10 by
// how full the storage is).
class DamFSStsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BAR = 7091;

    DamFSStsDlgC(double usage, std::int32_t number);
    ~DamFSStsDlgC() override;

    float getUsage() const { return m_usage; }
    ProgressBarAdgC* getBar() const { return m_bar; }

private:
    float m_usage;
    ProgressBarAdgC* m_bar;
};
