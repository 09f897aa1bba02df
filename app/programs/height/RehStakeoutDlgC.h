#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class DistanceAdgC;
class RehApplC;
class SoftkeysAdgC;

// The stake-out of a height (5310): a distance to the reflector on the
// target's vertical gives the zenith angle of the target; the telescope is
// then turned until the zenith difference is 0 and the height recorded.
class RehStakeoutDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5310;
    static constexpr std::int16_t SOFTKEY_BAR = 5316;
    static constexpr std::int16_t KEY_RECORD = 5317;
    static constexpr std::int16_t KEY_MEASURE = 5318;
    static constexpr std::int16_t KEY_RECORD_RESET = 5319;
    static constexpr std::int16_t KEY_DIFFERENCES = 5320;

    explicit RehStakeoutDlgC(RehApplC& application);
    ~RehStakeoutDlgC() override;
    RehStakeoutDlgC(const RehStakeoutDlgC&) = delete;
    RehStakeoutDlgC& operator=(const RehStakeoutDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void computeTargetZenith();
    void computeDifferences();
    bool recordStakeout();
    std::int16_t getState() const { return m_state; }
    double getTargetZenith() const { return m_targetZenith; }
    double getHeightDifference() const { return m_heightDifference; }

private:
    void refreshAngles();

    RehApplC& m_app;
    UserCmdC m_command;
    std::int16_t m_state;
    double m_targetZenith;
    double m_heightDifference;
    double m_slope;
    double m_zenithDifference;
    double m_hz;
    double m_v;
    DistanceAdgC* m_heightDifferenceField;
    DistanceAdgC* m_slopeField;
    AngleDifferenceAdgC* m_zenithDifferenceField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    SoftkeysAdgC* m_softkeys;
};
