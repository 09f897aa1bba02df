#pragma once
#include "app/framework/ApplCmdC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/LiteCodingDlgC.h"

class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct FreeStationDataT;

// The free station's set-up (dialog 3730): the job, the station id and the
// instrument height before the targets are measured. Back (4), targets
// (10, the measurements of the set cleared), exit (an end request).
class FstSetupDlgC : public LiteCodingDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3730;
    static constexpr std::int16_t STATION_FIELD = 3732;
    static constexpr std::int16_t HEIGHT_FIELD = 3733;
    static constexpr std::int16_t SOFTKEY_BAR = 3734;
    static constexpr std::int16_t SOFTKEY_BACK = 3735;
    static constexpr std::int16_t SOFTKEY_EXIT = 3736;
    static constexpr std::int16_t SOFTKEY_TARGETS = 3737;

    // newRun: the first activation empties the data record and takes the
    // instrument's station; later ones (back from the targets, a menu
    // closed over it) keep what was measured.
    FstSetupDlgC(FreeStationDataT& data, bool newRun);
    ~FstSetupDlgC() override;

    void filterCommand(CommandC*& command) override { onCommand(command); }
    void onCommand(CommandC*& command) override;
    bool isValid() const override;
    void activate() override;
    void deactivate() override;

private:
    FreeStationDataT& m_data;
    bool m_guard;
    bool m_newRun;
    UserDlgCmdC m_prototype;
    ApplCmdC m_exitCommand;
    UserCmdC m_commitCommand;
    StringAdgC* m_job;
    PointNoAdgC* m_station;
    DistanceAdgC* m_height;
    SoftkeysAdgC* m_softkeys;
};
