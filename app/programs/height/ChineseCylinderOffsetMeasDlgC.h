/*
 * Declares the dialog that takes a cylinder's two tangents and a distance on their bisector, and
 * shows the centre and radius. Sightings pass from the current direction into the left and right
 * members, each with a flag saying whether it counts. Both flags must be set before measureCentre
 * will measure. The input fields and displays work on the members by address, so these must
 * outlive the fields.
 */
#pragma once
#include <cstdint>

#include "app/programs/height/ChineseCylinderMeasDataC.h"
#include "app/programs/height/OffsetMethodDlgC.h"

// Forward declarations suffice because the fields are held as pointers; the source file includes
// the full types to create and delete them.
class AngleAdgC;
class AngleDifferenceAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class StringAdgC;

// The cylinder method (dialog 31551): the left and right tangents, the
// telescope turned onto their bisector, a distance to the front; the centre
// and radius computed and recorded.
class ChineseCylinderOffsetMeasDlgC : public OffsetMethodDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31551;
    static constexpr std::int16_t POINT_ID = 31552;
    static constexpr std::int16_t LEFT_HZ = 31553;
    static constexpr std::int16_t RIGHT_HZ = 31554;
    static constexpr std::int16_t V = 31555;
    static constexpr std::int16_t SLOPE_DISTANCE = 31556;
    static constexpr std::int16_t DIFFERENCE = 31559;
    static constexpr std::int16_t CODE = 31560;
    static constexpr std::int16_t NORTHING = 31561;
    static constexpr std::int16_t EASTING = 31563;
    static constexpr std::int16_t HEIGHT = 31565;
    static constexpr std::int16_t RADIUS = 31567;
    static constexpr std::int16_t SOFTKEY_BAR = 31568;
    static constexpr std::int16_t KEY_LEFT = 31569;
    static constexpr std::int16_t KEY_RIGHT = 31570;
    static constexpr std::int16_t KEY_MEASURE = 31571;
    static constexpr std::int16_t KEY_LEAVE = 31572;
    static constexpr std::int16_t KEY_RECORD = 31573;
    static constexpr std::int16_t ADDED_DISTANCE = 31574;
    // How far the centre sighting may be off the bisector.
    static constexpr double AIM_TOLERANCE = 0.0001;

    explicit ChineseCylinderOffsetMeasDlgC(ChineseOffsetMeasureApplC* application);
    ~ChineseCylinderOffsetMeasDlgC() override;

    // The direction halfway from the left to the right tangent, clockwise
    // across north when the right one reads less.
    static double bisector(double left, double right);
    // hz - centre in (-pi, pi].
    static double fromBisector(double hz, double centre);

    // Also called by takeTangent and measureCentre, so that they work with the present direction.
    void onAngleUpdate() override;
    void takeTangent(bool left);
    // Softkey 31571.
    void measureCentre();

    // This and setCurrentV last only until the next onAngleUpdate, which reads both angles anew.
    void setCurrentHz(double hz) { m_currentHz = hz; }
    void setCurrentV(double v) { m_v = v; }
    // Zero counts as entered; INVALID_DOUBLE makes measureCentre ask for a value.
    void setAddedDistance(double value) { m_addedDistance = value; }
    double getAddedDistance() const { return m_addedDistance; }
    double getLeftHz() const { return m_leftHz; }
    double getRightHz() const { return m_rightHz; }
    double getDifference() const { return m_difference; }
    // Can be false while getLeftHz already returns a direction, as the two are set separately.
    bool hasLeft() const { return m_leftTaken != 0; }
    bool hasRight() const { return m_rightTaken != 0; }
    double getNorthing() const { return m_northing; }
    double getEasting() const { return m_easting; }
    double getHeight() const { return m_height; }
    double getRadius() const { return m_radius; }

protected:
    void clearResults() override;
    void onSoftkey(std::int16_t key, CommandC*& command) override;
    bool fieldsUsable() const override;

private:
    double m_currentHz;
    double m_leftHz;
    double m_rightHz;
    double m_v;
    // Holds the angle from the bisector to a tangent just after it is taken, and to the telescope
    // from the next angle update on.
    double m_difference;
    double m_slopeDistance;
    double m_radius;
    double m_addedDistance;
    double m_northing;
    double m_easting;
    double m_height;
    FixStringT m_code;
    std::uint8_t m_leftTaken;
    std::uint8_t m_rightTaken;
    // The readings of the last successful distance measurement, as handed to the cylinder
    // calculation.
    ChineseCylinderMeasDataC m_data;
    // In the order left, right, vertical.
    AngleAdgC* m_angleFields[3];
    AngleDifferenceAdgC* m_differenceField;
    DistanceAdgC* m_distanceFields[3];
    CoordinateAdgC* m_coordinateFields[3];
    StringAdgC* m_codeField;
};
