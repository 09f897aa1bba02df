#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StakeOutApplC;
class StakeoutCalcC;
class StringAdgC;
class TimeAdgC;

// The current target's view (4400): id, where its coordinates come from,
// E, N, H and the date and time of its record. Back, ESC and Enter return
// to the compute dialog.
class StoCoordViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4400;
    static constexpr std::int16_t SOFTKEYS = 4408;
    static constexpr std::int16_t KEY_BACK = 4409;

    explicit StoCoordViewDlgC(StakeOutApplC* application);
    ~StoCoordViewDlgC() override;
    StoCoordViewDlgC(const StoCoordViewDlgC&) = delete;
    StoCoordViewDlgC& operator=(const StoCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    StakeOutApplC* getApplication() const { return m_appl; }

private:
    PointNoAdgC* m_pointIdField;
    StringAdgC* m_sourceField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
    StakeOutApplC* m_appl;
    StoCmdC m_softkeyCommand;
    std::int32_t m_result;
    StakeoutCalcC* m_calc;
};
