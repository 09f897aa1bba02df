#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/height/CylinderMeasDataC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class DistanceAdgC;
class OffsetMeasureApplC;
class SoftkeysAdgC;
class StringAdgC;

// The cylinder offset's measuring dialog (15750): the operator takes the
// left and the right tangent, turns until the difference to the centre
// direction shows zero and measures the front; the centre is computed on
// the application's calculation object.
class CylinderOffsetMeasDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15750;
    static constexpr std::int16_t LEFT_HZ = 15751;
    static constexpr std::int16_t RIGHT_HZ = 15752;
    static constexpr std::int16_t SLOPE_DISTANCE = 15753;
    static constexpr std::int16_t DIRECTION_DIFFERENCE = 15754;
    static constexpr std::int16_t ADDED_DISTANCE = 15755;
    static constexpr std::int16_t INDICATOR = 15756;
    static constexpr std::int16_t SOFTKEYS = 15757;
    static constexpr std::int16_t KEY_LEFT_TANGENT = 15758;
    static constexpr std::int16_t KEY_RIGHT_TANGENT = 15759;
    static constexpr std::int16_t KEY_MEASURE_SHOW = 15760;
    static constexpr std::int16_t KEY_RESULTS = 15761;
    static constexpr std::int16_t KEY_EDM = 15762;
    static constexpr std::int16_t KEY_MEASURE = 15763;
    static constexpr std::uint8_t PROGRAM_CODE = 90;
    static constexpr std::uint8_t QUICK_FUNCTION_CODE = 125;
    // Tangents closer than this are one direction.
    static constexpr double MIN_SPREAD = 0.000235619;
    // How far the telescope may be off the centre direction at the distance.
    static constexpr double AIM_TOLERANCE = 0.0001;
    // Differences down to this still show "turn right".
    static constexpr double INDICATOR_ZERO = -0.000001;
    static constexpr std::int16_t TEXT_TURN_LEFT = 18;
    static constexpr std::int16_t TEXT_TURN_RIGHT = 19;

    explicit CylinderOffsetMeasDlgC(OffsetMeasureApplC* application);
    ~CylinderOffsetMeasDlgC() override;
    CylinderOffsetMeasDlgC(const CylinderOffsetMeasDlgC&) = delete;
    CylinderOffsetMeasDlgC& operator=(const CylinderOffsetMeasDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;

    // Both zenith angles below pi or both above; pi itself is on no face.
    static bool isSameFace(double first, double second);
    // The centre direction minus the current Hz in (-pi, pi]; missing stays missing.
    static double directionDifference(double centre, double hz);
    // The centre direction between the tangents; with the tangents too close
    // or half a turn or more apart clockwise, its box and false.
    bool computeCentreDirection();
    // Both tangents taken and the telescope on the centre direction; else its box.
    bool checkReady();
    // The station and instrument height to the calculation object.
    bool loadStation();
    void refreshIndicator();
    // The tangent on the current reading (the left one, or the right one).
    void takeTangent(bool left);
    // Measures the front and computes; false when nothing was measured.
    bool measureAndCompute();
    void onMeasurementEvent();

    double getLeftHz() const { return m_leftHz; }
    double getRightHz() const { return m_rightHz; }
    double getCentreDirection() const { return m_centreDirection; }
    double getDirectionDifference() const { return m_directionDifference; }
    double getSlopeDistance() const { return m_slopeDistance; }
    double getAddedDistance() const { return m_addedDistance; }
    void setAddedDistance(double value) { m_addedDistance = value; }
    const FixStringT& getIndicator() const { return m_indicator; }
    // As a measurement event leaves them (tests).
    void setCurrentAngles(double hz, double v)
    {
        m_currentHz = hz;
        m_currentV = v;
    }
    void setDirectionDifference(double value) { m_directionDifference = value; }

private:
    void onSoftkey(std::int16_t key, CommandC*& command);
    void onKey(std::int32_t code, CommandC*& command);

    OffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    double m_leftHz;
    double m_rightHz;
    double m_leftV;
    double m_rightV;
    double m_currentV;
    double m_currentHz;
    double m_slopeDistance;
    double m_directionDifference;
    double m_centreDirection;
    FixStringT m_indicator;
    double m_addedDistance;
    CylinderMeasDataC m_data;
    AngleAdgC* m_leftField;
    AngleAdgC* m_rightField;
    DistanceAdgC* m_slopeField;
    AngleDifferenceAdgC* m_differenceField;
    DistanceAdgC* m_addedField;
    StringAdgC* m_indicatorField;
    SoftkeysAdgC* m_softkeys;
};
