/*
 * Declares the dialog for a clothoid part between two radii. One number, m_value, serves as
 * parameter or as length, so its meaning depends on the kind list and on the kind remembered from
 * the last conversion.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road3d/SegmentDlgC.h"

// A part of a clothoid between two radii (12360 new and re-edit, 12390
// review): its end point, the start and end radius entered positive, the
// turning direction (12808 right, 12807 left: both negated) and the
// parameter A (12803) or the length L (12804).
class PartialSpiralDlgC : public SegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12360;
    static constexpr std::int16_t REVIEW_ID = 12390;
    // Added to the dialog id: the kind list is 12377 in dialog 12360 and 12407 in the review.
    // fieldAt answers for the lists and number fields and leaves the label and direction text to
    // the base class.
    static constexpr std::int16_t KIND_LIST = 17;
    static constexpr std::int16_t START_RADIUS_FIELD = 18;
    static constexpr std::int16_t END_RADIUS_FIELD = 19;
    static constexpr std::int16_t VALUE_LABEL = 20;
    static constexpr std::int16_t VALUE_FIELD = 21;
    static constexpr std::int16_t DIRECTION_LIST = 22;
    static constexpr std::int16_t DIRECTION_TEXT = 23;

    PartialSpiralDlgC(std::int16_t dialogId, std::int32_t mode);
    ~PartialSpiralDlgC() override;
    PartialSpiralDlgC(const PartialSpiralDlgC&) = delete;
    PartialSpiralDlgC& operator=(const PartialSpiralDlgC&) = delete;

    bool isUsable() const override;
    void refreshValues() override;
    void leaveElement(CommandC*& command) override;
    bool buildElement() override;
    bool showsElement(const SegmentC& element) const override;
    void clearValues() override;
    const LeafAdgC* fieldAt(std::int16_t offset) const override;

    double getValue() const { return m_value; }
    // The number is taken in the kind now selected; nothing is converted or checked.
    void setValue(double value) { m_value = value; }
    double getStartRadius() const { return m_startRadius; }
    double getEndRadius() const { return m_endRadius; }
    // Expects positive radii: buildElement negates both for a left turn, so a minus given here
    // would turn the curve the other way.
    void setRadii(double startRadius, double endRadius)
    {
        m_startRadius = startRadius;
        m_endRadius = endRadius;
    }
    const FixStringT& getValueLabel() const { return m_valueLabel; }
    SelectionListAdgC& getKindList() const { return *m_kindList; }
    SelectionListAdgC& getDirectionList() const { return *m_directionList; }

private:
    void onCommand(CommandC*& command) override;
    void convert();

    // The number fields hold the addresses of these three values.
    double m_value;
    double m_startRadius;
    double m_endRadius;
    FixStringT m_valueLabel;
    FixStringT m_directionText;
    // Lists and fields belong to the dialog, which deletes them in its destructor.
    SelectionListAdgC* m_kindList;
    CoordinateAdgC* m_startRadiusField;
    CoordinateAdgC* m_endRadiusField;
    StringAdgC* m_valueLabelField;
    CoordinateAdgC* m_valueField;
    SelectionListAdgC* m_directionList;
    StringAdgC* m_directionTextField;
    // The kind m_value is held in, 0 for the parameter and 1 for the length. It differs from the
    // list's selection only between a change and convert.
    std::uint16_t m_valueKind;
};
