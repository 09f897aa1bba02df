#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class HgtApplC;
class PointNoAdgC;
class SoftkeysAdgC;

// The choice dialog (5180), when the station already has a height: set the
// computed height (5186), the mean of both (5188), keep the current one
// (5187, 5189), or back to the result dialog (5190).
class HgtExistDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5180;
    static constexpr std::int16_t SOFTKEY_BAR = 5185;
    static constexpr std::int16_t KEY_NEW = 5186;
    static constexpr std::int16_t KEY_KEEP = 5187;
    static constexpr std::int16_t KEY_MEAN = 5188;
    static constexpr std::int16_t KEY_KEEP_TOO = 5189;
    static constexpr std::int16_t KEY_BACK = 5190;

    explicit HgtExistDlgC(HgtApplC& application);
    ~HgtExistDlgC() override;
    HgtExistDlgC(const HgtExistDlgC&) = delete;
    HgtExistDlgC& operator=(const HgtExistDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void onSoftkey(std::int16_t key, CommandC*& command);
    double getCurrentHeight() const { return m_values[0]; }

private:
    void setAndEnd(double height, CommandC*& command);

    HgtApplC& m_app;
    FixStringT m_stationId;
    // Current, computed, computed minus current.
    double m_values[3];
    UserCmdC m_command;
    PointNoAdgC* m_stationField;
    DistanceAdgC* m_valueFields[3];
    SoftkeysAdgC* m_softkeys;
};
