/*
 * Declares the dialog for circular vertical curves, which supplies fields, reading and building to
 * the flow of its base class. The entries live in plain members that the field objects write to by
 * address, which is why copying is deleted.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road3d/VerticalSegmentDlgC.h"

class CoordinateAdgC;
class DistanceAdgC;

// A circular vertical curve of the profile (12280 new and edit, 12300
// review): its end point and its radius entered positive, negative with
// 12813 (a crest), positive with 12814 (a sag).
class VertCurveDlgC : public VerticalSegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12280;
    static constexpr std::int16_t REVIEW_ID = 12300;
    // Offsets are added to the dialog id: the radius field is 12292 in the new and edit dialog
    // (12280 + 12) and 12312 in review (12300 + 12).
    static constexpr std::int16_t START_CHAINAGE_FIELD = 7;
    static constexpr std::int16_t START_HEIGHT_FIELD = 8;
    static constexpr std::int16_t END_CHAINAGE_FIELD = 9;
    static constexpr std::int16_t END_HEIGHT_FIELD = 10;
    static constexpr std::int16_t DIRECTION_LIST = 11;
    static constexpr std::int16_t RADIUS_FIELD = 12;
    static constexpr TEXT_ID NEGATIVE_TEXT = 12813;
    static constexpr TEXT_ID POSITIVE_TEXT = 12814;

    VertCurveDlgC(std::int16_t dialogId, std::int32_t mode);
    ~VertCurveDlgC() override;
    VertCurveDlgC(const VertCurveDlgC&) = delete;
    VertCurveDlgC& operator=(const VertCurveDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void showElement() override;
    void clearEntries() override;
    // Returns true once the curve is in the path; a false result has already been reported to the
    // operator.
    bool buildElement() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    double getStartChainage() const { return m_startChainage; }
    double getEndChainage() const { return m_endChainage; }
    double getEndHeight() const { return m_endHeight; }
    double getRadius() const { return m_radius; }
    // Takes the radius without a sign, since the direction list decides it. No check runs here.
    void setEnd(double chainage, double height, double radius)
    {
        m_endChainage = chainage;
        m_endHeight = height;
        m_radius = radius;
    }
    SelectionListAdgC& getDirectionList() const { return *m_directionList; }
    void onValueCommitted(std::int16_t offset) override;

protected:
    bool showsElement(const SegmentC& element) const override;

private:
    void onCommand(CommandC*& command) override;

    // The start values are for display; building takes the start from the working point.
    double m_startChainage;
    double m_startHeight;
    double m_endChainage;
    double m_endHeight;
    // Magnitude as typed, INVALID_DOUBLE while empty.
    double m_radius;
    // The field objects are created in the constructor and owned by the dialog.
    CoordinateAdgC* m_startChainageField;
    DistanceAdgC* m_startHeightField;
    CoordinateAdgC* m_endChainageField;
    DistanceAdgC* m_endHeightField;
    SelectionListAdgC* m_directionList;
    CoordinateAdgC* m_radiusField;
};
