#pragma once
#include <cstdint>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class SoaApplC;
class SoaWorkDataC;

// The station of the sets (31614): point id, instrument height, number of
// targets (2 to 8), whether each face closes on target 1, number of cycles
// (1 to 10). Save stores the station record (after the station's stored
// records are deleted, when the operator agrees) and goes on to the
// targets; Targets goes there without storing.
class SoaSetStationDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31614;
    static constexpr std::int16_t STATION_FIELD = 31615;
    static constexpr std::int16_t HEIGHT_FIELD = 31616;
    static constexpr std::int16_t TARGETS_FIELD = 31617;
    static constexpr std::int16_t CLOSURE_LIST = 31618;
    static constexpr std::int16_t SOFTKEY_BAR = 31619;
    static constexpr std::int16_t KEY_BACK = 31620;
    static constexpr std::int16_t KEY_SAVE = 31621;
    static constexpr std::int16_t CYCLES_FIELD = 31622;
    static constexpr std::int16_t KEY_TARGETS = 31623;
    static constexpr TEXT_ID TEXT_CLOSING = 70;
    static constexpr TEXT_ID TEXT_NO_CLOSING = 71;
    static constexpr double MAX_TARGETS = 8.0;
    static constexpr double MAX_CYCLES = 10.0;

    explicit SoaSetStationDlgC(SoaApplC* application);
    ~SoaSetStationDlgC() override;
    SoaSetStationDlgC(const SoaSetStationDlgC&) = delete;
    SoaSetStationDlgC& operator=(const SoaSetStationDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    FixStringT& stationId() { return m_stationId; }
    double& instrumentHeight() { return m_height; }
    double& targetCount() { return m_targets; }
    double& cycleCount() { return m_cycles; }
    SelectionListAdgC& getClosureList() { return m_closure; }

private:
    CommandC* answer(std::int32_t value);
    void onUserCommand(CommandC*& command);
    void onTargetsCommitted();
    void onCyclesCommitted();
    void onSave(CommandC*& command);
    void onTargets(CommandC*& command);
    bool isComplete() const;
    // The station's records of types 105 to 109 replaced by the new station
    // record in one transaction; false (nothing changed) when the write
    // failed.
    bool replaceStoredStation(const FixStringT& jobName, std::int16_t closure, double serial);
    bool writeStation(const FixStringT& jobName, std::int16_t closure, double serial);
    void refuseStationId();

    SoaWorkDataC* m_workData;
    FixStringT m_stationId;
    double m_height;
    double m_targets;
    double m_cycles;
    UserDlgCmdC m_command;
    PointNoAdgC m_stationField;
    DistanceAdgC m_heightField;
    NumericAdgC m_targetsField;
    SelectionListAdgC m_closure;
    NumericAdgC m_cyclesField;
    SoftkeysAdgC m_softkeys;
};
