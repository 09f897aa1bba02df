#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StakeOutApplC;
class StakeoutCalcC;

// The target typed as coordinates (4450): E and N, or a height alone. The
// accepted target carries the typed id, "DEFAULT" when none was typed; once
// coordinates were typed the entry opens with the current target.
class StoManualCoordEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4450;
    static constexpr std::int16_t POINT_ID = 4451;
    static constexpr std::int16_t EASTING = 4452;
    static constexpr std::int16_t NORTHING = 4453;
    static constexpr std::int16_t HEIGHT = 4454;
    static constexpr std::int16_t SOFTKEYS = 4455;
    static constexpr std::int16_t KEY_ACCEPT = 4456;
    static constexpr std::int16_t KEY_BACK = 4457;
    static constexpr std::int16_t KEY_CLEAR = 4458;

    explicit StoManualCoordEntryDlgC(StakeOutApplC* application);
    ~StoManualCoordEntryDlgC() override;
    StoManualCoordEntryDlgC(const StoManualCoordEntryDlgC&) = delete;
    StoManualCoordEntryDlgC& operator=(const StoManualCoordEntryDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    StakeOutApplC* getApplication() const { return m_appl; }

    // E and N, or H alone.
    bool isComplete() const;
    // The typed values, as the fields bind them.
    FixStringT& getPointId() { return m_pointId; }
    double& getEasting() { return m_easting; }
    double& getNorthing() { return m_northing; }
    double& getHeight() { return m_height; }

private:
    void onEntryCommand(CommandC*& command);

    PointNoAdgC* m_pointIdField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
    FixStringT m_pointId;
    double m_easting;
    double m_northing;
    double m_height;
    StakeOutApplC* m_appl;
    StoCmdC m_softkeyCommand;
    std::int32_t m_result;
    StakeoutCalcC* m_calc;
};
