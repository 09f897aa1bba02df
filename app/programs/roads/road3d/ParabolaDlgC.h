/*
 * Declares the dialog for a parabola with two sets of values, end point with parameter and grades
 * with length. Both sets are kept side by side, and onValueCommitted brings the set that was not
 * typed into line with the other.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road3d/VerticalSegmentDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class GradeAdgC;

// A parabolic vertical curve of the profile (12320 new and edit, 12340
// review), by its end point and parameter K (12815) or by its start and
// end grade in percent and its length (12816).
class ParabolaDlgC : public VerticalSegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12320;
    static constexpr std::int16_t REVIEW_ID = 12340;
    // Added to the dialog id: the end chainage is field 12328 in dialog 12320 and 12348 in the
    // review. onCommand names the value fields by their first and last offset, so a new one
    // belongs between them.
    static constexpr std::int16_t INPUT_LIST = 7;
    static constexpr std::int16_t END_CHAINAGE_FIELD = 8;
    static constexpr std::int16_t END_HEIGHT_FIELD = 9;
    static constexpr std::int16_t PARAMETER_FIELD = 10;
    static constexpr std::int16_t START_GRADE_FIELD = 11;
    static constexpr std::int16_t END_GRADE_FIELD = 12;
    static constexpr std::int16_t LENGTH_FIELD = 13;
    static constexpr TEXT_ID BY_POINT_TEXT = 12815;
    static constexpr TEXT_ID BY_GRADES_TEXT = 12816;

    ParabolaDlgC(std::int16_t dialogId, std::int32_t mode);
    ~ParabolaDlgC() override;
    ParabolaDlgC(const ParabolaDlgC&) = delete;
    ParabolaDlgC& operator=(const ParabolaDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void showElement() override;
    void clearEntries() override;
    bool buildElement() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    double getEndChainage() const { return m_endChainage; }
    double getEndHeight() const { return m_endHeight; }
    double getParameter() const { return m_parameter; }
    double getStartGrade() const { return m_startGrade; }
    double getEndGrade() const { return m_endGrade; }
    double getLength() const { return m_length; }
    // Only stores the three numbers. End point and parameter follow when onValueCommitted runs
    // with the input by grades selected.
    void setGrades(double startGrade, double endGrade, double length)
    {
        m_startGrade = startGrade;
        m_endGrade = endGrade;
        m_length = length;
    }
    // Stores without checks as well; these three are what buildElement reads.
    void setEnd(double chainage, double height, double parameter)
    {
        m_endChainage = chainage;
        m_endHeight = height;
        m_parameter = parameter;
    }
    SelectionListAdgC& getInputList() const { return *m_inputList; }
    // Can be called after the setters to have the entries checked and the other values computed.
    void onValueCommitted(std::int16_t offset) override;

protected:
    bool showsElement(const SegmentC& element) const override;

private:
    void onCommand(CommandC*& command) override;
    void applyInputChoice() override;

    // The fields are given the addresses of these six values; INVALID_DOUBLE marks one that is not
    // set.
    double m_endChainage;
    double m_endHeight;
    double m_parameter;
    double m_startGrade;
    double m_endGrade;
    double m_length;
    // The list and the fields are created in the constructor and deleted in the destructor, hence
    // no copying.
    SelectionListAdgC* m_inputList;
    CoordinateAdgC* m_endChainageField;
    DistanceAdgC* m_endHeightField;
    CoordinateAdgC* m_parameterField;
    GradeAdgC* m_startGradeField;
    GradeAdgC* m_endGradeField;
    CoordinateAdgC* m_lengthField;
};
