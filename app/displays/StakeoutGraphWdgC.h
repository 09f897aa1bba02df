#pragma once
#include <cstdint>
#include <string>

#include "app/displays/GraphicWdgC.h"

class StakeoutGraphAdgC;

// The stake-out graph (type 63): arrows towards the target while the
// reflector is more than half a metre off (far view), the prism and the
// target on a cross-hair one metre wide within it (near view), and the
// height arrow. Near the target it drives the variable stake-out beep when
// status 345 was on at construction.
class StakeoutGraphWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 63;

    StakeoutGraphWdgC();
    ~StakeoutGraphWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // The beep level for a radial offset within the near view.
    static short beepLevel(double radial);
    bool isBeepEnabled() const { return m_beepEnabled; }
    bool isBeepRunning() const { return m_beepRunning; }
    short getBeepLevel() const { return m_beepLevel; }
    // What the last draw showed: 0 nothing, 1 far view, 2 near view.
    int getLastView() const { return m_lastView; }
    // The marks of the last draw, in drawing order: 'L' 'R' direction, 'B'
    // 'F' distance, 'U' 'D' height arrows, 'P' position tick, 'H' height
    // tick; and the prism's offset from the target in pixels (near view).
    std::string getMarks() const;
    const PointT& getPrismOffset() const { return m_prismOffset; }

private:
    enum IconT
    {
        ICON_BACKGROUND,
        ICON_INSTRUMENT,
        ICON_TARGET,
        ICON_PRISM,
        ICON_CROSSHAIR,
        ICON_POS_TICK,
        ICON_LEFT,
        ICON_RIGHT,
        ICON_BACKWARD,
        ICON_FORWARD,
        ICON_HEIGHT_TICK,
        ICON_UP,
        ICON_DOWN,
        ICON_SCALE,
        ICON_COUNT
    };

    void updateStakeoutBeep(bool near, double radial);
    void drawFar(DisplayContextC* dc, const StakeoutGraphAdgC& adget);
    void drawNear(DisplayContextC* dc, const StakeoutGraphAdgC& adget);
    void drawHeightArrow(DisplayContextC* dc, const StakeoutGraphAdgC& adget);
    // Notes that the last draw showed the icon (read by getMarks).
    void mark(IconT icon) { m_marked |= 1U << icon; }
    // Draws the icon with its upper-left corner at (x, y); its size.
    SizeT put(DisplayContextC* dc, IconT icon, std::int32_t x, std::int32_t y);
    SizeT sizeOf(IconT icon);

    BitmapRefC* m_icons[ICON_COUNT];
    std::int32_t m_crossWidth;
    bool m_colour;
    PointT m_corner;
    SizeT m_size;
    std::int32_t m_heightFix;
    bool m_beepEnabled;
    bool m_beepRunning;
    short m_beepLevel;
    short m_savedIntensity;
    int m_lastView;
    std::uint32_t m_marked;
    PointT m_prismOffset;
};
