/*
 * Declares the dialog for straight grades of the profile, which keeps two descriptions of one
 * line, the end point and the pair of grade and length. The base class drives it through the
 * overridden methods, and committing a value brings the two descriptions into agreement.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road3d/VerticalSegmentDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class GradeAdgC;

// A straight grade of the profile (12250 new and edit, 12265 review), by
// its end point (12811) or by its grade in percent and length (12812).
class VertStraightDlgC : public VerticalSegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12250;
    static constexpr std::int16_t REVIEW_ID = 12265;
    // Offsets from the dialog id, so the grade field is 12262 (12250 + 12), or 12277 in review.
    static constexpr std::int16_t INPUT_LIST = 7;
    static constexpr std::int16_t START_CHAINAGE_FIELD = 8;
    static constexpr std::int16_t START_HEIGHT_FIELD = 9;
    // The four value offsets, 10 to 13, must stay adjacent and in this order, since onCommand()
    // passes the first and last of them as a range.
    static constexpr std::int16_t END_CHAINAGE_FIELD = 10;
    static constexpr std::int16_t END_HEIGHT_FIELD = 11;
    static constexpr std::int16_t GRADE_FIELD = 12;
    static constexpr std::int16_t LENGTH_FIELD = 13;
    static constexpr TEXT_ID BY_POINT_TEXT = 12811;
    static constexpr TEXT_ID BY_GRADE_TEXT = 12812;

    VertStraightDlgC(std::int16_t dialogId, std::int32_t mode);
    ~VertStraightDlgC() override;
    VertStraightDlgC(const VertStraightDlgC&) = delete;
    VertStraightDlgC& operator=(const VertStraightDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void showElement() override;
    void clearEntries() override;
    bool buildElement() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    double getStartChainage() const { return m_startChainage; }
    double getStartHeight() const { return m_startHeight; }
    double getEndChainage() const { return m_endChainage; }
    double getEndHeight() const { return m_endHeight; }
    double getGrade() const { return m_grade; }
    double getLength() const { return m_length; }
    // Sets the end point alone; grade and length follow with the next onValueCommitted() while
    // entry by point is selected.
    void setEnd(double chainage, double height)
    {
        m_endChainage = chainage;
        m_endHeight = height;
    }
    // The end point, and with it the element to be built, changes only when onValueCommitted()
    // runs with entry by grade selected.
    void setGradeAndLength(double grade, double length)
    {
        m_grade = grade;
        m_length = length;
    }
    SelectionListAdgC& getInputList() const { return *m_inputList; }
    // What a commit of one of the value fields does.
    void onValueCommitted(std::int16_t offset) override;

protected:
    bool showsElement(const SegmentC& element) const override;

private:
    void onCommand(CommandC*& command) override;
    // Makes the pair of fields that matches the list selection editable and locks the other.
    void applyInputChoice() override;

    double m_startChainage;
    double m_startHeight;
    double m_endChainage;
    double m_endHeight;
    // Ratio of rise to length, so 0.02 stands for two percent.
    double m_grade;
    // Difference of the chainages, not the distance along the slope.
    double m_length;
    SelectionListAdgC* m_inputList;
    CoordinateAdgC* m_startChainageField;
    DistanceAdgC* m_startHeightField;
    CoordinateAdgC* m_endChainageField;
    DistanceAdgC* m_endHeightField;
    GradeAdgC* m_gradeField;
    CoordinateAdgC* m_lengthField;
};
