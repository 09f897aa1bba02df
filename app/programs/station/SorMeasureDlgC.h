#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/programs/station/MeasureDlgC.h"
#include "app/programs/station/SOR_CoordPointC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct SetOrientationDataT;
struct SorObservationT;

// The measuring dialog of the set orientation (2130): shows the current
// backsight, how far the telescope is turned off it, the distance deviation
// and the orientation so far; measures and records each target in one or
// both faces, checks the faces against each other and decides when the
// orientation can be finished. Works on the program's data, which it does
// not own; the program reads the result code when the dialog closes.
class SorMeasureDlgC : public MeasureDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2130;
    static constexpr std::int16_t DISTANCE_DEVIATION_FIELD = 2131;
    static constexpr std::int16_t HZ_DEVIATION_FIELD = 2132;
    static constexpr std::int16_t ORIENTATION_FIELD = 2133;
    static constexpr std::int16_t TARGET_AZIMUTH_FIELD = 2134;
    static constexpr std::int16_t TARGET_STATE_FIELD = 2135;
    static constexpr std::int16_t TARGET_ID_FIELD = 2136;
    static constexpr std::int16_t SOFTKEY_BAR = 2138;
    static constexpr std::int16_t KEY_ALL = 2139;
    static constexpr std::int16_t KEY_DIST = 2142;
    static constexpr std::int16_t KEY_REC = 2143;
    static constexpr std::int16_t KEY_EDM = 2144;
    static constexpr std::int16_t KEY_HZ0 = 2145;
    // Result codes read by the program.
    static constexpr std::int32_t RESULT_NEXT_POINT = 2;
    static constexpr std::int32_t RESULT_SHOW_RESULTS = 3;
    static constexpr std::int32_t RESULT_FINISHED = 4;
    static constexpr std::int32_t RESULT_LEAVE = 5;
    // Largest difference of the two faces: Hz from a half turn and V sum
    // from a full turn (1 gon rounded), slope distances, reflector heights.
    static constexpr double FACE_ANGLE_LIMIT = 0.01570796;
    static constexpr double FACE_DISTANCE_LIMIT = 0.2;
    static constexpr double FACE_REFLECTOR_LIMIT = 0.0002;
    // Differences at a limit pass: the Hz difference of two readings a
    // half turn and exactly the limit apart comes out a few 1e-16 rad over.
    static constexpr double FACE_LIMIT_ROUNDING = 1e-12;

    // The face differences of compareFaces against the limits.
    static bool areFaceDifferencesWithinLimits(const SorObservationT& differences);

    explicit SorMeasureDlgC(SetOrientationDataT* data);
    ~SorMeasureDlgC() override;
    SorMeasureDlgC(const SorMeasureDlgC&) = delete;
    SorMeasureDlgC& operator=(const SorMeasureDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    void onSoftkey(CommandC*& command);
    void onEscape(CommandC*& command);
    void measureOnly(CommandC*& command);
    void measureAndRecord(CommandC*& command);
    void recordAndContinue(CommandC*& command);
    bool recordTarget();
    bool storeTarget();
    bool checkTargetUsable();
    bool checkFaceDifferences();
    void finish(CommandC*& command);
    bool checkBeforeFinish();
    bool confirmExit();
    void confirmHzZero();
    void loadTarget();
    void refreshTargetDisplay();
    void formatTargetState();
    void computeDeviations();
    void refreshDeviations(EventC* event, CommandC*& command);

    std::int32_t getResult() const { return m_result; }
    const FixStringT& getTargetState() const { return m_targetState; }
    const FixStringT& getTargetId() const { return m_targetId; }
    double getHzDeviation() const { return m_hzDeviation; }
    double getOrientation() const { return m_orientation; }
    double getDistanceDeviation() const { return m_distanceDeviation; }
    double getCurrentTargetAzimuth() const { return m_currentTargetAzimuth; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    CommandC* makeClose() const;

    FixStringT m_targetState;
    FixStringT m_targetId;
    double m_hzDeviation;
    double m_orientation;
    double m_distanceDeviation;
    double m_targetAzimuth;
    double m_currentTargetAzimuth;
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    bool m_activating;
    SOR_CoordPointC m_target;
    DlgCmdC m_closeCommand;
    SoftkeysAdgC* m_softkeys;
    StringAdgC* m_targetStateField;
    PointNoAdgC* m_targetIdField;
    AngleDifferenceAdgC* m_hzDeviationField;
    AngleDifferenceAdgC* m_orientationField;
    DistanceAdgC* m_distanceDeviationField;
    AngleAdgC* m_targetAzimuthField;
};
