/*
 * Declares the dialog that holds a slope comparison in three layers: signed differences as the
 * alignment delivers them, values and words derived from these for display, and the fields that
 * point at both. The order of calls matters: computeValues or clearResults sets the numbers, and
 * refreshLabels must follow for the words and the vertical distance to agree. computeValues makes
 * that call itself, clearResults does not.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/alignment/RoadPoint3DC.h"
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The slope stake-out (12550): a measured point near the current station
// against the slope defined before: its offset and height from the centre
// line and from the chosen line, the distances to both, its gradient from
// the centre line, and how far it lies horizontally and vertically from the
// design slope. Records the measurement, the design point and the result.
class StakeSlopeDlgC : public CommonBaseMeasDlg
{
public:
    // The ids run without a gap from 12550 to 12575, and each is used once.
    static constexpr std::int16_t DIALOG_ID = 12550;
    static constexpr std::int16_t POINT_ID = 12551;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 12552;
    static constexpr std::int16_t CHAINAGE_LIST = 12553;
    static constexpr std::int16_t CHAINAGE_WORD = 12554;
    static constexpr std::int16_t CHAINAGE_DIFFERENCE = 12555;
    static constexpr std::int16_t HORIZONTAL_WORD = 12556;
    static constexpr std::int16_t HORIZONTAL_DIFFERENCE = 12557;
    static constexpr std::int16_t VERTICAL_WORD = 12558;
    static constexpr std::int16_t VERTICAL_TEXT = 12559;
    static constexpr std::int16_t VERTICAL_DISTANCE = 12560;
    static constexpr std::int16_t GRADE = 12561;
    static constexpr std::int16_t OFFSET = 12562;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 12563;
    static constexpr std::int16_t SLOPE_DISTANCE = 12564;
    static constexpr std::int16_t TARGET_HEIGHT = 12565;
    static constexpr std::int16_t LINE_OFFSET = 12566;
    static constexpr std::int16_t LINE_HEIGHT_DIFFERENCE = 12567;
    static constexpr std::int16_t LINE_SLOPE_DISTANCE = 12568;
    static constexpr std::int16_t MEASURED_CHAINAGE = 12569;
    static constexpr std::int16_t SOFTKEYS = 12570;
    // The constructor loops from this id to KEY_EDM to create the softkeys, so a new key belongs
    // between the two, without a gap, and needs its own case in onCommand.
    static constexpr std::int16_t KEY_MEASURE_RECORD = 12571;
    static constexpr std::int16_t KEY_DISTANCE = 12572;
    static constexpr std::int16_t KEY_RECORD = 12573;
    static constexpr std::int16_t KEY_BACK = 12574;
    static constexpr std::int16_t KEY_EDM = 12575;

    StakeSlopeDlgC();
    ~StakeSlopeDlgC() override;
    // The fields point at members of this very object. A copy would hold the same field pointers,
    // show the original's values, and delete the fields a second time.
    StakeSlopeDlgC(const StakeSlopeDlgC&) = delete;
    StakeSlopeDlgC& operator=(const StakeSlopeDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    // Results stay when the dialog is left, and the next activation finds them.
    void deactivate() override {}
    void onKey(EventC* event, CommandC*& command) override;
    void computeValues() override;
    void clearResults() override;
    int recordResult() override;
    void afterRecorded() override;
    bool recordsFixedPoint() const override { return true; }

    // Call after changing a difference or after clearResults; it also sets the vertical distance,
    // not just the words.
    void refreshLabels();
    // Clears target and results as soon as there is a new station, even if that station is then
    // declined and the step undone.
    void stepStation(bool forward);
    const FixStringT& getChainageText() const { return m_chainageText; }
    const FixStringT& getChainageWord() const { return m_chainageLabel; }
    const FixStringT& getHorizontalWord() const { return m_horizontalLabel; }
    const FixStringT& getVerticalWord() const { return m_verticalLabel; }
    const FixStringT& getVerticalText() const { return m_verticalText; }
    const FixStringT& getGradeText() const { return m_gradientText; }
    double getChainageDifference() const { return m_chainageDifference; }
    double getHorizontalDifference() const { return m_horizontalDifference; }
    // Signed, positive for up; getVerticalDistance returns the same amount without the sign.
    double getVerticalDifference() const { return m_verticalDifference; }
    double getVerticalDistance() const { return m_verticalDistance; }
    double getPointGradient() const { return m_pointGradient; }
    // The sign is the reverse of the alignment's, as on the screen and in the stored result.
    double getShownOffset() const { return m_shownOffset; }
    double getShownHeightDifference() const { return m_shownHeightDifference; }
    // Sets the one number. The measured chainage and the word do not follow by themselves:
    // refreshLabels renews the word, and the next successful computeValues overwrites the value.
    void setChainageDifference(double value) { m_chainageDifference = value; }

private:
    void onCommand(CommandC*& command) override;

    // Text of the chainage list's only item; the list was given its address, so the text is
    // rewritten in place.
    FixStringT m_chainageText;
    double m_reflectorHeight;
    // Current chainage less the chainage difference; invalid if either of them is.
    double m_measuredChainage;
    FixStringT m_chainageLabel;
    double m_chainageDifference;
    FixStringT m_horizontalLabel;
    double m_horizontalDifference;
    FixStringT m_verticalLabel;
    FixStringT m_verticalText;
    double m_verticalDistance;
    double m_verticalDifference;
    // Kept without its sign once computed, so it does not tell whether the slope rises or falls.
    double m_pointGradient;
    FixStringT m_gradientText;
    // This value and m_heightDifferenceToDesign keep the alignment's sign; the member after each
    // is the negated copy for display.
    double m_offset;
    double m_shownOffset;
    double m_heightDifferenceToDesign;
    double m_shownHeightDifference;
    double m_slopeDistance;
    // Unlike m_offset, this and the line height difference have no second member: they are negated
    // in place straight after the alignment fills them.
    double m_lineOffset;
    double m_lineHeightDifference;
    double m_lineSlopeDistance;
    // Starts at 1 and is set to 0 by the first activation that finds road data, so an activation
    // without data does not use it up.
    std::uint8_t m_firstActivation;
    // Filled by the alignment in computeValues and stored by recordResult. clearResults leaves it
    // as it is.
    RoadPoint3DC m_designPoint;
    // Shared by the reflector field and all the softkeys, so onCommand has to tell them apart by
    // target and pressed key.
    UserCmdC m_command;
    // This and the pointers below are owned: created in the constructor, never replaced, and
    // deleted in the destructor once the dialog is hidden. A new field needs an entry in both
    // places.
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorField;
    SelectionListAdgC* m_chainageList;
    StringAdgC* m_chainageWordField;
    DistanceAdgC* m_chainageField;
    CoordinateAdgC* m_measuredChainageField;
    StringAdgC* m_horizontalWordField;
    DistanceAdgC* m_horizontalField;
    StringAdgC* m_verticalWordField;
    StringAdgC* m_verticalTextField;
    DistanceAdgC* m_verticalField;
    StringAdgC* m_gradeField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_heightField;
    DistanceAdgC* m_slopeDistanceField;
    DistanceAdgC* m_targetHeightField;
    DistanceAdgC* m_lineOffsetField;
    DistanceAdgC* m_lineHeightField;
    DistanceAdgC* m_lineSlopeDistanceField;
    SoftkeysAdgC* m_softkeys;
};
