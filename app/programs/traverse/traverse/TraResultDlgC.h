/*
 * Declares a result dialog that keeps its shown values as plain members, with one field object
 * bound to each value by address. The values therefore have to stay in place for as long as the
 * fields exist. They start out missing or blank and are written by fill(), so the getters tell
 * nothing useful before the first activation.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"
#include "platform/CoreTypes.h"

class AngleDifferenceAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class NumericAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The traverse's closing errors (17325) computed from its station records,
// each judged against its tolerance (texts 17031 within, 17032 exceeded);
// the coordinate errors shown computed minus known. Answers 0 adjust, 1
// store without adjustment, 2 side shots, 3 tolerances.
class TraResultDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17325;
    // The verdict fields take VERDICTS consecutive ids, 17338 to 17342. The softkey bar follows at
    // 17343, so a sixth verdict would collide with it.
    static constexpr std::int16_t FIRST_VERDICT = 17338;
    static constexpr std::int16_t SOFTKEY_BAR = 17343;
    static constexpr std::int16_t KEY_ADJUST = 17344;
    static constexpr std::int16_t KEY_STORE = 17345;
    static constexpr std::int16_t KEY_SIDE_SHOTS = 17346;
    static constexpr std::int16_t KEY_TOLERANCES = 17347;
    static constexpr TEXT_ID WITHIN = 17031;
    static constexpr TEXT_ID EXCEEDED = 17032;
    static constexpr int VERDICTS = 5;

    TraResultDlgC();
    ~TraResultDlgC() override;
    // A copy would delete the same fields a second time, and its fields would show the other
    // dialog's members.
    TraResultDlgC(const TraResultDlgC&) = delete;
    TraResultDlgC& operator=(const TraResultDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    void fill();
    // The tolerances loaded again; angular, linear, easting, northing and
    // height tried in this order.
    static bool isOutOfTolerance();

    const FixStringT& getPlanRatioText() const { return m_planRatio; }
    const FixStringT& getHeightRatioText() const { return m_heightRatio; }
    // The index runs from 0 to VERDICTS - 1 and is not checked: linear, angular, east, north,
    // height.
    const FixStringT& getVerdict(int index) const { return m_verdicts[index]; }
    double getEastError() const { return m_east; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void copyTexts() const;
    CommandC* answer(std::int32_t value);

    FixStringT m_traverseId;
    FixStringT m_startId;
    FixStringT m_endId;
    // A count kept as a double, so that INVALID_DOUBLE can mark it as missing.
    double m_stations;
    double m_length;
    FixStringT m_heightRatio;
    FixStringT m_planRatio;
    double m_linear;
    double m_angular;
    double m_east;
    double m_north;
    double m_height;
    FixStringT m_verdicts[VERDICTS];
    UserCmdC m_command;
    // The fields from here on are owned: created in the constructor and deleted in the destructor.
    StringAdgC* m_idField;
    PointNoAdgC* m_startField;
    PointNoAdgC* m_endField;
    NumericAdgC* m_stationsField;
    CoordinateAdgC* m_lengthField;
    StringAdgC* m_heightRatioField;
    StringAdgC* m_planRatioField;
    DistanceAdgC* m_linearField;
    AngleDifferenceAdgC* m_angularField;
    DistanceAdgC* m_eastField;
    DistanceAdgC* m_northField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_verdictFields[VERDICTS];
    SoftkeysAdgC* m_softkeys;
};
