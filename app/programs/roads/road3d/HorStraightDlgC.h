/*
 * Declares the dialog for a straight, whose own four values are results: there are getters for
 * them but no setters.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/road3d/SegmentDlgC.h"

class AngleAdgC;

// A straight of the horizontal alignment (12000 new and re-edit, 12030
// review): its end point, and the chainages, length and azimuth it gives.
class HorStraightDlgC : public SegmentDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 12000;
    static constexpr std::int16_t REVIEW_ID = 12030;
    // Offsets are added to the dialog id: the start chainage field is 12017 in dialog 12000 and
    // 12047 in the review.
    static constexpr std::int16_t START_CHAINAGE_FIELD = 17;
    static constexpr std::int16_t END_CHAINAGE_FIELD = 18;
    static constexpr std::int16_t LENGTH_FIELD = 19;
    static constexpr std::int16_t AZIMUTH_FIELD = 20;

    HorStraightDlgC(std::int16_t dialogId, std::int32_t mode);
    ~HorStraightDlgC() override;
    HorStraightDlgC(const HorStraightDlgC&) = delete;
    HorStraightDlgC& operator=(const HorStraightDlgC&) = delete;

    bool isUsable() const override;
    void refreshValues() override;
    bool buildElement() override;
    bool showsElement(const SegmentC& element) const override;
    void clearValues() override;

    double getStartChainage() const { return m_startChainage; }
    double getEndChainage() const { return m_endChainage; }
    double getLength() const { return m_length; }
    double getAzimuth() const { return m_azimuth; }

private:
    void onCommand(CommandC*& command) override;

    // The fields hold the addresses of these values; INVALID_DOUBLE stands for no value.
    double m_startChainage;
    double m_endChainage;
    double m_length;
    double m_azimuth;
    // Owned here, from the constructor to the destructor, hence no copying.
    CoordinateAdgC* m_startChainageField;
    CoordinateAdgC* m_endChainageField;
    CoordinateAdgC* m_lengthField;
    AngleAdgC* m_azimuthField;
    // Scratch line for refreshValues, not the element that buildElement hands over.
    LineC m_preview;
};
