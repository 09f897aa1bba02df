#pragma once
#include <cstdint>

#include "app/adgets/StringAdgC.h"
#include "app/programs/traverse/secondtraverse/TrvStationDlgBaseC.h"

// The last station of the second traverse (31014): the last station and
// its last foresight with the closing azimuth (none: no closing azimuth).
// Compute (31021) runs the adjustment and opens the result.
class TrvLastStDlgC : public TrvStationDlgBaseC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31014;
    static constexpr std::int16_t JOB_FIELD = 31015;
    static constexpr std::int16_t STATION_LIST = 31016;
    static constexpr std::int16_t FORESIGHT_LIST = 31017;
    static constexpr std::int16_t AZIMUTH_FIELD = 31018;
    static constexpr std::int16_t SOFTKEY_BAR = 31019;
    static constexpr std::int16_t KEY_SEARCH = 31020;
    static constexpr std::int16_t KEY_COMPUTE = 31021;

    explicit TrvLastStDlgC(TrvApplC* application);
    ~TrvLastStDlgC() override;

    bool isUsable() const override;
    void activate() override;

protected:
    CommandC* onEscape() override;
    void onGo(CommandC*& command) override;

private:
    StringAdgC m_jobField;
};
