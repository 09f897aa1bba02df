/*
 * Declares the dialog that holds the results of a slope check and its adgets, while the sequences
 * for measuring, searching and recording stay in the base classes. Those sequences call back into
 * it: computeValues derives the results from the current target, getChainage hands the chainage to
 * the range check, clearResults drops results outside the alignment that the user did not accept,
 * and recordResult stores them.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The slope check (12580): a measured or picked point against a slope that
// starts at the chosen line of the road: chainage, offset, height, the
// slope distance and gradient from the centre line, and the horizontal and
// vertical differences from the chosen line.
class CheckSlopeDlgC : public CommonBaseMeasDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12580;
    static constexpr std::int16_t POINT_ID = 12581;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 12582;
    static constexpr std::int16_t LINE_LIST = 12583;
    static constexpr std::int16_t CHAINAGE = 12584;
    static constexpr std::int16_t OFFSET = 12585;
    static constexpr std::int16_t HEIGHT_WORD = 12586;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 12587;
    static constexpr std::int16_t GRADE = 12588;
    static constexpr std::int16_t SLOPE_DISTANCE = 12589;
    static constexpr std::int16_t TARGET_HEIGHT = 12590;
    static constexpr std::int16_t LINE_OFFSET = 12591;
    static constexpr std::int16_t LINE_WORD = 12592;
    static constexpr std::int16_t LINE_HEIGHT_DIFFERENCE = 12593;
    static constexpr std::int16_t LINE_DISTANCE = 12594;
    static constexpr std::int16_t SOFTKEYS = 12595;
    // The base's runCheckKey expects the pressed softkey less a first key id. Counted from this
    // one, KEY_BACK is 12599 - 12596 = 3, so an id put in between would shift every key after it.
    static constexpr std::int16_t KEY_MEASURE_RECORD = 12596;
    static constexpr std::int16_t KEY_DISTANCE = 12597;
    static constexpr std::int16_t KEY_RECORD = 12598;
    static constexpr std::int16_t KEY_BACK = 12599;
    static constexpr std::int16_t KEY_SEARCH = 12600;
    static constexpr std::int16_t KEY_SEARCH_ALL = 12601;
    static constexpr std::int16_t KEY_EDM = 12602;
    static constexpr std::int16_t KEY_SEARCH_MODE1 = 12603;

    CheckSlopeDlgC();
    ~CheckSlopeDlgC() override;
    CheckSlopeDlgC(const CheckSlopeDlgC&) = delete;
    CheckSlopeDlgC& operator=(const CheckSlopeDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void measureDistance(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    // The base also calls this on measurement events without a distance, so the target coordinates
    // may be INVALID_DOUBLE.
    void computeValues() override;
    // INVALID_DOUBLE makes the base's computeInRange skip the range check.
    double getChainage() const override { return m_chainage; }
    void clearResults() override;
    // A return of 0 makes the base withhold the commit and the recorded notice.
    int recordResult() override;

    double getOffset() const { return m_offset; }
    double getHeightDifferenceShown() const { return m_heightDifferenceShown; }
    double getGradient() const { return m_gradient; }
    double getLineOffset() const { return m_lineOffset; }
    double getLineHeightDifference() const { return m_lineHeightDifference; }
    const FixStringT& getHeightWord() const { return m_heightText; }
    const FixStringT& getLineWord() const { return m_lineText; }
    const FixStringT& getGradeText() const { return m_gradeText; }
    SelectionListAdgC& lineList() { return *m_lineList; }

private:
    void onCommand(CommandC*& command) override;

    double m_reflectorHeight;
    double m_chainage;
    double m_offset;
    double m_heightDifferenceShown;
    FixStringT m_heightText;
    double m_gradient;
    // Separate from the base's m_slopeDistance, which this name hides inside the class: the
    // inherited getSlopeDistance still returns the value read from the instrument.
    double m_slopeDistance;
    double m_lineOffset;
    double m_lineHeightDifference;
    FixStringT m_lineText;
    double m_lineDistance;
    // Of the type resumeCheck takes by reference: there a nonzero flag fills the line list, takes
    // a free point id and computes once, then becomes 0.
    std::uint8_t m_firstActivation;
    FixStringT m_gradeText;
    UserCmdC m_command;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorField;
    SelectionListAdgC* m_lineList;
    CoordinateAdgC* m_chainageField;
    DistanceAdgC* m_offsetField;
    StringAdgC* m_heightWordField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_gradeField;
    DistanceAdgC* m_slopeDistanceField;
    DistanceAdgC* m_targetHeightField;
    DistanceAdgC* m_lineOffsetField;
    StringAdgC* m_lineWordField;
    DistanceAdgC* m_lineHeightField;
    DistanceAdgC* m_lineDistanceField;
    SoftkeysAdgC* m_softkeys;
};
