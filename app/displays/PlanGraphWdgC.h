#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/DisplayColoursT.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

// What the reference line, arc and spiral views share: the icons of the
// given points, the measured point and the instrument, the picture's area
// and clamping extent, a fixed place on the screen whatever the layout
// says, and the steps that paint the background, hold a symbol inside the
// picture and draw the offset line.
class PlanGraphWdgC : public GraphicWdgC
{
public:
    ~PlanGraphWdgC() override;

    bool deserialize(UIiStreamC& in) override;

    // The upper-left corners of the measured point and the instrument the
    // last draw placed (the unset point for what it left out).
    const PointT& getPointAt() const { return m_pointAt; }
    const PointT& getStationAt() const { return m_stationAt; }
    // The picture's area (from (0, 0)) and its clamping extent.
    const RectT& getArea() const { return m_area; }
    const SizeT& getExtent() const { return m_extent; }

protected:
    // Base lines, circles and arrows.
    static constexpr COLOUR_CODE LINE_COLOUR = 133;

    // The place on colour displays, and on monochrome ones a column and a
    // distance below one line of text.
    PlanGraphWdgC(WDG_TYPE type, BITMAP_ID backgroundId, const char* backgroundName, const RectT& area,
                  const SizeT& extent, const PointT& colourPlace, const PointT& monoPlace);

    // While it lives, colour code 0 draws in the given colour; then the
    // display context's colours and colour code are put back.
    class PenC
    {
    public:
        PenC(DisplayContextC* dc, COLOUR_CODE colour);
        ~PenC();
        PenC(const PenC&) = delete;
        PenC& operator=(const PenC&) = delete;

    private:
        DisplayContextC* m_dc;
        DisplayColoursT m_colours;
        std::int32_t m_code;
    };

    // The icon of a given point's kind (1 fixed, 2 measured), or null.
    BitmapRefC* pointIcon(const std::int32_t* kind) const;
    // The background picture, or without one the restored region framed;
    // restoreUnder restores the region under the picture as well.
    void drawBackground(DisplayContextC* dc, bool restoreUnder) const;
    // A corner moved inside the extent: onto high - size when it reaches
    // high, onto lowTo when it lies before low; held is set when either
    // holds.
    static std::int32_t holdAxis(std::int32_t at, std::int32_t size, std::int32_t high, std::int32_t low,
                                 std::int32_t lowTo, bool* held = nullptr);
    // The measured point's corner kept margin pixels inside the extent's
    // near sides and two inside its far ones.
    PointT holdPoint(const PointT& corner, std::int32_t margin) const;
    // The instrument's corner kept inside the extent; one left of it lands
    // two pixels in.
    PointT holdInstrument(const PointT& corner) const;
    // The dashed offset line from a foot to the measured point.
    static void drawOffsetLine(DisplayContextC* dc, const PointT& from, const PointT& to);

    BitmapRefC* m_prism;
    BitmapRefC* m_instrument;
    PointT m_pointAt;
    PointT m_stationAt;

private:
    void place();

    BitmapRefC* m_fixed;
    BitmapRefC* m_measured;
    BitmapRefC* m_background;
    RectT m_area;
    SizeT m_extent;
    PointT m_colourPlace;
    PointT m_monoPlace;
};
