#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

// The reference line view (type 64): the base line upright from its start
// (bottom) to its end (top, with an arrow), the measured point at its line
// distance and offset with a dashed offset line, and the instrument. It
// repaints only when a column or a line distance moved (clearContent forces
// it) and stands at a fixed place whatever its layout says.
class RefLineGraphWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 64;

    RefLineGraphWdgC();
    ~RefLineGraphWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    // The columns of the last draw, relative to the widget (the unset point
    // without value), and the pictures' places on the screen.
    std::int32_t getLineColumn() const { return m_lineColumn; }
    const PointT& getPointColumn() const { return m_pointColumn; }
    const PointT& getStationColumn() const { return m_stationColumn; }
    // How many draws repainted; what the last repaint drew (the unset point
    // for what it left out): the solid base line's lower and upper end, the
    // measured point's and the instrument's upper-left corners, whether the
    // instrument lay outside, and how many end icons were drawn.
    int getRepaintCount() const { return m_repaints; }
    const PointT& getSolidLower() const { return m_solidLower; }
    const PointT& getSolidUpper() const { return m_solidUpper; }
    const PointT& getPointAt() const { return m_pointAt; }
    const PointT& getStationAt() const { return m_stationAt; }
    bool isStationOutside() const { return m_stationOutside; }
    int getEndIconCount() const { return m_endIcons; }
    // The picture's area (from (0, 0)) and its clamping extent.
    const RectT& getArea() const { return m_area; }
    const SizeT& getExtent() const { return m_extent; }

private:
    void place();
    BitmapRefC* endIcon(const std::int32_t* kind) const;

    BitmapRefC* m_fixed;
    BitmapRefC* m_measured;
    BitmapRefC* m_background;
    BitmapRefC* m_prism;
    BitmapRefC* m_instrument;
    BitmapRefC* m_instrumentOut;
    PointT m_pointColumn;
    PointT m_lastPointColumn;
    PointT m_stationColumn;
    PointT m_lastStationColumn;
    std::int32_t m_lineColumn;
    std::int32_t m_lastLineColumn;
    PointT m_lower;
    PointT m_upper;
    RectT m_area;
    SizeT m_extent;
    double m_pixelLength;
    double m_lastPointLine;
    double m_lastStationLine;
    bool m_lastDrawable;
    int m_repaints;
    PointT m_solidLower;
    PointT m_solidUpper;
    PointT m_pointAt;
    PointT m_stationAt;
    bool m_stationOutside;
    int m_endIcons;
};
