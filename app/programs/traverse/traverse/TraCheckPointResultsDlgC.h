/*
 * Declares a dialog that presents one stored check-point result and remembers whether it was out
 * of tolerance. Its members come in pairs, a value and the field that displays it, and the values
 * must outlive the fields tied to them. The getters give the loaded deviations and the verdict
 * without going through the display.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"
#include "platform/CoreTypes.h"

// Forward declarations are enough, because the class holds only pointers to these types.
class AngleDifferenceAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The newest check-point result of the job (17230): the deviations known
// minus measured, with box 17245 when the easting, northing or bearing
// deviation exceeds its tolerance (the height is not judged). Continue
// answers 10; ESC does nothing.
class TraCheckPointResultsDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17230;
    static constexpr std::int16_t SOFTKEY_BAR = 17238;
    static constexpr std::int16_t KEY_CONTINUE = 17239;

    TraCheckPointResultsDlgC();
    ~TraCheckPointResultsDlgC() override;
    // Copying is ruled out: a copy would delete the same fields a second time, and its fields
    // would still point to the members of the original.
    TraCheckPointResultsDlgC(const TraCheckPointResultsDlgC&) = delete;
    TraCheckPointResultsDlgC& operator=(const TraCheckPointResultsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    // Called by activate() on the first activation; until then the getters return INVALID_DOUBLE
    // and the flag is false.
    void loadResult();
    bool isOutOfTolerance() const { return m_outOfTolerance; }
    double getEastingDeviation() const { return m_east; }
    double getNorthingDeviation() const { return m_north; }
    double getHeightDeviation() const { return m_heightDev; }
    double getBearingDeviation() const { return m_bearing; }

private:
    double m_east;
    double m_north;
    double m_heightDev;
    double m_bearing;
    FixStringT m_traverseName;
    FixStringT m_stationId;
    FixStringT m_pointId;
    bool m_outOfTolerance;
    UserCmdC m_command;
    // Created in the constructor and owned by this dialog, whose destructor deletes them.
    StringAdgC* m_nameField;
    StringAdgC* m_stationField;
    PointNoAdgC* m_pointField;
    AngleDifferenceAdgC* m_bearingField;
    DistanceAdgC* m_eastField;
    DistanceAdgC* m_northField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
