#pragma once
#include <cstdint>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class ApplicationC;
class FSStationC;

// The program set-up panel (layouts 2400, 3720 and 31600): whether the job,
// the station, the orientation and the tolerances are set, judged from the
// job's records against the instrument's current values, the job name, the
// station and backsight ids, one line each to choose the job, set the
// station, orientation and tolerances, and the program's start line. A
// start with something missing records it from the current values first.
class InitDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t LAYOUT_PROGRAMS = 2400;
    static constexpr std::int16_t LAYOUT_STATION = 3720;
    static constexpr std::int16_t LAYOUT_SETS_OF_ANGLES = 31600;
    static constexpr std::int16_t TITLE = 2401;
    static constexpr std::int16_t SOFTKEY_BAR = 2409;
    static constexpr std::int16_t JOB_SOFTKEY = 2410;
    static constexpr std::int16_t STATION_SOFTKEY = 2411;
    static constexpr std::int16_t ORIENTATION_SOFTKEY = 2412;
    static constexpr std::int16_t START_SOFTKEY = 2413;
    static constexpr std::int16_t NOTHING_SOFTKEY = 2414;
    static constexpr std::int16_t TOLERANCE_SOFTKEY = 2415;
    static constexpr std::int16_t JOB_LINE = 2416;
    static constexpr std::int16_t STATION_LINE = 2417;
    static constexpr std::int16_t ORIENTATION_LINE = 2418;
    static constexpr std::int16_t START_LINE = 2419;
    static constexpr std::int16_t TOLERANCE_LINE = 2420;
    static constexpr TEXT_ID TEXT_SET = 44;
    static constexpr TEXT_ID TEXT_NOT_SET = 45;
    // Set-up flags.
    static constexpr std::uint32_t FLAG_JOB = 1u << 0;
    static constexpr std::uint32_t FLAG_STATION = 1u << 1;
    static constexpr std::uint32_t FLAG_ORIENTATION = 1u << 2;
    static constexpr std::uint32_t FLAG_START = 1u << 3;
    static constexpr std::uint32_t FLAG_TO_JOB = 1u << 4;
    static constexpr std::uint32_t FLAG_TOLERANCES = 1u << 5;

    // The title text and the start command belong to the program and must
    // outlive the panel.
    InitDlgC(std::int16_t dialogId, const FixStringT* title, std::int16_t startSoftkey, CommandC* startCommand,
             std::uint8_t programCode);
    ~InitDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    virtual void onKey(EventC* event, CommandC*& command);
    // 1 when job, station and orientation are set and records go to the job.
    virtual int computeSetupFlags();
    virtual int ensureJob();
    virtual int ensureJobBeforeTolerances() { return ensureJob(); }
    virtual int ensureStation();
    virtual int setJob();
    virtual int setStation();
    virtual void openTolerances(CommandC*& command);
    virtual void openJobSelection(CommandC*& command);
    virtual void openSetStation(CommandC*& command);
    virtual void openSetOrientation(CommandC*& command);
    virtual void startProgram(CommandC*& command);

    // The state refresh from the job database.
    void refreshStates();
    int storeJobStationAndOrientation();
    int storeStationAndOrientation();
    int storeOrientation();
    // What follows a confirmed set-up in a program: its next dialog, which
    // replaces the panel, or null when the program has put its next dialog
    // in place itself. Called after the stores, so it sees what they wrote.
    using SetupNextT = DialogAdgC* (*)(ApplicationC& program);
    // A program's answer to the start command (kind 1000) of its panel, the
    // program's top dialog with the id given; with any other dialog on top
    // the command (a refresh answer) is consumed. With serialRecordsCheck, a
    // complete set-up whose records go to the serial interface is told with
    // a box and the panel stays. Otherwise what the set-up left unset is
    // stored and next decides the answer: the panel replaced by its dialog,
    // the program as executor, or a no-operation.
    static void confirmSetup(ApplicationC& program, std::int16_t setupId, bool serialRecordsCheck, SetupNextT next,
                             CommandC*& command);

    bool isJobSet() const { return m_jobSet != 0; }
    bool isStationSet() const { return m_stationSet != 0; }
    bool isOrientationSet() const { return m_orientationSet != 0; }
    bool areTolerancesSet() const { return m_tolerancesSet != 0; }
    std::uint32_t getSetupFlags() const { return m_flags; }
    const FixStringT& getJobName() const { return m_jobName; }
    const FixStringT& getStationId() const { return m_stationId; }
    const FixStringT& getBacksightId() const { return m_backsightId; }
    const FixStringT& getStateText(int line) const;

    // The rules of the refresh, for the job named (8-bit).
    static bool isJobUsable(const char* jobName);
    // With compareHeight false the station height takes no part (the
    // construction program's test on resume).
    static bool isStationCurrent(const char* jobName, const char* stationId, bool compareHeight = true);
    static bool isOrientationCurrent(const char* jobName, const char* stationId, const char* backsightId);
    static bool areTolerancesCurrent(const char* jobName);
    // A station record against the current values (system values 84, 85,
    // 86, 88): strictly inside 5e-05 of each; a missing height matches.
    static bool stationRecordMatches(const FSStationC& station, const char* stationId, bool compareHeight = true);
    // A stored azimuth against the current orientation: within 2e-05,
    // across the zero direction.
    static bool azimuthMatches(double stored, double current);

private:
    // Stores what the set-up left unset (by flags, read once before the
    // stores change them) and, when the station or the orientation was not
    // set, tells so with a box. False when a write into the job failed (its
    // box shown, nothing of it in the job): no box then, and the program
    // stays on the panel.
    bool storeUnsetSetup(std::uint32_t flags);
    void dispatchLine(CommandC*& command);
    void dispatchStart(CommandC*& command);
    void startApplication(ApplicationC* application, TEXT_ID name, CommandC*& command);
    void setStateTexts();

    ApplCmdC m_lineCommand;
    FixStringT m_jobState;
    FixStringT m_stationState;
    FixStringT m_orientationState;
    FixStringT m_jobName;
    FixStringT m_stationId;
    FixStringT m_backsightId;
    FixStringT m_toleranceState;
    TitleStringAdgC m_title;
    StringAdgC m_jobStateField;
    StringAdgC m_stationStateField;
    StringAdgC m_orientationStateField;
    StringAdgC m_jobNameField;
    PointNoAdgC m_stationField;
    PointNoAdgC m_backsightField;
    StringAdgC m_toleranceStateField;
    SoftkeysAdgC m_softkeys;
    AutoNumTextAdgC m_jobLine;
    AutoNumTextAdgC m_stationLine;
    AutoNumTextAdgC m_orientationLine;
    AutoNumTextAdgC m_startLine;
    AutoNumTextAdgC m_toleranceLine;
    std::uint32_t m_flags;
    std::uint8_t m_programCode;
    std::int16_t m_startSoftkey;
    CommandC* m_startCommand;
    std::uint8_t m_jobSet;
    std::uint8_t m_stationSet;
    std::uint8_t m_orientationSet;
    std::uint8_t m_tolerancesSet;
};

// System text 913 (the current job) or 72 (the backsight point) into out;
// true when it could be read.
bool getCurrentJobName(FixStringT& out);
bool getBacksightPointId(FixStringT& out);
