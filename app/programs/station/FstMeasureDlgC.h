#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/station/MeasDlgC.h"

class KeyEvtC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct FreeStationDataT;
struct MeasValuesT;

// The free station's measure dialog (3760): the current target, the
// counter of targets and faces, the reflector height and the model's
// values; records face readings of the current target into the target set
// and the job, and leaves for the next target (4), the computation (10) or
// the residuals (16).
class FstMeasureDlgC : public MeasDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3760;
    static constexpr std::int16_t POINT_FIELD = 3761;
    static constexpr std::int16_t COUNTER_FIELD = 3762;
    static constexpr std::int16_t SOFTKEY_BAR = 3766;
    static constexpr std::int16_t SOFTKEY_ALL = 3767;
    static constexpr std::int16_t SOFTKEY_COMPUTE = 3768;
    static constexpr std::int16_t SOFTKEY_NEXT = 3769;
    static constexpr std::int16_t SOFTKEY_DIST = 3770;
    static constexpr std::int16_t SOFTKEY_REC = 3771;
    static constexpr std::int16_t SOFTKEY_EDM = 3772;
    static constexpr std::int16_t SOFTKEY_VIEW = 3773;
    // Face differences of a repeated target beyond these are refused.
    static constexpr double LIMIT_ANGLE = 0.01570796;
    static constexpr double LIMIT_DISTANCE = 0.2;
    static constexpr double LIMIT_TARGET_HEIGHT = 0.0002;

    FstMeasureDlgC(FreeStationDataT& data, MeasCtrlC& ctrl);
    ~FstMeasureDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    void update(PublisherIC&) override {}

    void prepareMeasurement() override;
    bool measureOnly(CommandC*& command) override;
    bool measureAndRecord(CommandC*& command) override;

    void updateTargetCounter();
    void showCurrentTarget();
    bool readCorrections();
    void storeObservation();
    // Stores the observation and checks the target's faces; a refused
    // observation leaves the target and the counts as they were.
    bool acceptObservation();
    bool checkRepeatedTarget();
    // False when a store failed (the memory box shown).
    bool writeMeasurementRecord();
    // The observation taken and its record written; a failed write takes
    // the observation back (false).
    bool acceptAndRecord();
    void recordOnly();
    bool isCurrentFaceMeasured() const;

    const FixStringT& getCounterText() const { return m_counter; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onKey(const KeyEvtC& key, CommandC*& command);
    void onSoftkey(CommandC*& command);
    void leaveWith(std::int32_t value, CommandC*& command);
    void updateComputeSoftkey();
    void endRemeasure();

    FreeStationDataT& m_data;
    FixStringT m_counter;
    double m_projectionPpm;
    double m_heightPpm;
    double m_refraction;
    bool m_guard;
    UserDlgCmdC m_prototype;
    SoftkeysAdgC* m_softkeys;
    PointNoAdgC* m_pointField;
    StringAdgC* m_counterField;
};
