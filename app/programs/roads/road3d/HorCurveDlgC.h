/*
 * Adds radius, turning direction and chainages to the end point that SegmentDlgC handles. The
 * overrides extend the base class and call it for what they do not handle themselves, while length
 * and end chainage are results and are not used to build the curve.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/road3d/SegmentDlgC.h"

// A circular curve of the horizontal alignment (12060 new and re-edit,
// 12090 review): its end point, its radius entered positive and the
// turning direction (182 right: the radius as entered, 183 left: negated).
class HorCurveDlgC : public SegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12060;
    static constexpr std::int16_t REVIEW_ID = 12090;
    // Offsets to the dialog id, not ids: the radius field is 12077 in the editor and 12107 in
    // review.
    static constexpr std::int16_t RADIUS_FIELD = 17;
    static constexpr std::int16_t DIRECTION_LIST = 18;
    static constexpr std::int16_t DIRECTION_TEXT = 19;
    static constexpr std::int16_t START_CHAINAGE_FIELD = 20;
    static constexpr std::int16_t END_CHAINAGE_FIELD = 21;
    static constexpr std::int16_t LENGTH_FIELD = 22;
    static constexpr TEXT_ID TURN_RIGHT_TEXT = 182;
    static constexpr TEXT_ID TURN_LEFT_TEXT = 183;

    HorCurveDlgC(std::int16_t dialogId, std::int32_t mode);
    ~HorCurveDlgC() override;
    HorCurveDlgC(const HorCurveDlgC&) = delete;
    HorCurveDlgC& operator=(const HorCurveDlgC&) = delete;

    bool isUsable() const override;
    void refreshValues() override;
    bool buildElement() override;
    bool showsElement(const SegmentC& element) const override;
    void clearValues() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    double getRadius() const { return m_radius; }
    // Expects a positive radius, as the left direction negates it when the curve is built. It does
    // not run the preview.
    void setRadius(double radius) { m_radius = radius; }
    double getStartChainage() const { return m_startChainage; }
    double getEndChainage() const { return m_endChainage; }
    double getLength() const { return m_length; }
    const FixStringT& getDirectionText() const { return m_directionText; }
    SelectionListAdgC& getDirectionList() const { return *m_directionList; }

private:
    void onCommand(CommandC*& command) override;
    void preview();

    FixStringT m_directionText;
    double m_startChainage;
    // End chainage and length are derived together and are INVALID_DOUBLE when no curve could be
    // solved.
    double m_endChainage;
    double m_length;
    // Without sign; the direction list holds the side.
    double m_radius;
    // The adgets are owned here and deleted in the destructor.
    CoordinateAdgC* m_radiusField;
    SelectionListAdgC* m_directionList;
    StringAdgC* m_directionTextField;
    CoordinateAdgC* m_startChainageField;
    CoordinateAdgC* m_endChainageField;
    CoordinateAdgC* m_lengthField;
    // Working curve of preview only; buildElement makes a separate one for the path.
    CurveC m_preview;
};
