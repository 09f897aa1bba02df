#pragma once
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/graphics/LeafWdgC.h"

// Shows whether the laser pointer is on (status 36, 1 = on): a disc, or
// nothing. Paints only when the state changed since it last painted, or
// after its content was cleared. No fields of its own in the record.
class QELM_API LaserPointerWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 41;
    static constexpr unsigned short STATUS_LASER_POINTER = 36;
    static constexpr std::int16_t STATE_UNKNOWN = 32767;

    LaserPointerWdgC();
    ~LaserPointerWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    std::int16_t getShownState() const { return m_shown; }
    const BitmapC& getOnPicture() const { return m_on; }
    const BitmapC& getOffPicture() const { return m_off; }

private:
    BitmapC m_on;
    BitmapC m_off;
    std::int16_t m_shown;
};
