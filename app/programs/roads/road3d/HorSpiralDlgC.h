#pragma once
#include <cstdint>

#include "app/programs/roads/road3d/SegmentDlgC.h"

class RoadPointC;

// A full clothoid spiral of the horizontal alignment (12180 new and
// re-edit, 12210 review): its end point, the radius at its curve end, the
// turning direction (12808 right, 12807 left), the side of the radius
// (12805 entering the curve: the radius at the end; 12806 leaving it: at
// the start) and the parameter A (12803) or the length L (12804).
class HorSpiralDlgC : public SegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12180;
    static constexpr std::int16_t REVIEW_ID = 12210;
    static constexpr std::int16_t KIND_LIST = 17;
    static constexpr std::int16_t KIND_TEXT = 18;
    static constexpr std::int16_t RADIUS_FIELD = 19;
    static constexpr std::int16_t VALUE_LABEL = 20;
    static constexpr std::int16_t VALUE_FIELD = 21;
    static constexpr std::int16_t DIRECTION_LIST = 22;
    static constexpr std::int16_t DIRECTION_TEXT = 23;
    static constexpr std::int16_t SIDE_LIST = 24;
    static constexpr std::int16_t SIDE_TEXT = 25;
    static constexpr TEXT_ID PARAMETER_TEXT = 12803;
    static constexpr TEXT_ID LENGTH_TEXT = 12804;
    static constexpr TEXT_ID ENTERING_TEXT = 12805;
    static constexpr TEXT_ID LEAVING_TEXT = 12806;
    static constexpr TEXT_ID TURN_LEFT_TEXT = 12807;
    static constexpr TEXT_ID TURN_RIGHT_TEXT = 12808;
    static constexpr TEXT_ID PARAMETER_LABEL = 12809;
    static constexpr TEXT_ID LENGTH_LABEL = 12810;

    HorSpiralDlgC(std::int16_t dialogId, std::int32_t mode);
    ~HorSpiralDlgC() override;
    HorSpiralDlgC(const HorSpiralDlgC&) = delete;
    HorSpiralDlgC& operator=(const HorSpiralDlgC&) = delete;

    bool isUsable() const override;
    void refreshValues() override;
    void leaveElement(CommandC*& command) override;
    bool buildElement() override;
    bool showsElement(const SegmentC& element) const override;
    void clearValues() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    // A spiral from or to a straight (types 0 and 1).
    static bool isFullSpiral(const SegmentC& element);
    // The value of one kind as the other (parameter <-> length) for a
    // spiral between the points with those radii (as entered, INVALID_DOUBLE
    // for an infinite one); INVALID_DOUBLE when the kernel refuses it. With
    // preChecks the radii and the value are looked at first.
    static double convertValue(const RoadPointC& start, const RoadPointC& end, double startRadius, double endRadius,
                               double value, bool toParameter, bool preChecks);

    double getValue() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double getRadius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    const FixStringT& getValueLabel() const { return m_valueLabel; }
    SelectionListAdgC& getKindList() const { return *m_kindList; }
    SelectionListAdgC& getDirectionList() const { return *m_directionList; }
    SelectionListAdgC& getSideList() const { return *m_sideList; }

private:
    void onCommand(CommandC*& command) override;
    void convert();
    void radiiAsEntered(double& startRadius, double& endRadius) const;
    void copyTexts();

    double m_value;
    double m_radius;
    FixStringT m_valueLabel;
    FixStringT m_kindText;
    FixStringT m_directionText;
    FixStringT m_sideText;
    SelectionListAdgC* m_kindList;
    StringAdgC* m_kindTextField;
    CoordinateAdgC* m_radiusField;
    StringAdgC* m_valueLabelField;
    CoordinateAdgC* m_valueField;
    SelectionListAdgC* m_directionList;
    StringAdgC* m_directionTextField;
    SelectionListAdgC* m_sideList;
    StringAdgC* m_sideTextField;
    // The kind the value holds (the list's selection before a change).
    std::uint16_t m_valueKind;
};
