#pragma once
#include <cstdint>

#include "app/displays/PlanGraphWdgC.h"
#include "app/graphics/PointT.h"

class RefLineGraphAdgC;

// The reference line view (type 64): the base line upright from its start
// (bottom) to its end (top, with an arrow), the measured point at its line
// distance and offset with a dashed offset line, and the instrument. It
// repaints only when a column or a line distance moved (clearContent forces
// it) and stands at a fixed place whatever its layout says.
class RefLineGraphWdgC : public PlanGraphWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 64;

    RefLineGraphWdgC();
    ~RefLineGraphWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    // The columns of the last draw, relative to the widget (the unset point
    // without value), and the pictures' places on the screen.
    std::int32_t getLineColumn() const { return m_lineColumn; }
    const PointT& getPointColumn() const { return m_pointColumn; }
    const PointT& getStationColumn() const { return m_stationColumn; }
    // How many draws repainted; what the last repaint drew (the unset point
    // for what it left out): the solid base line's lower and upper end,
    // whether the instrument lay outside, and how many end icons were drawn;
    // the measured point and the instrument as every plan graph has them.
    int getRepaintCount() const { return m_repaints; }
    const PointT& getSolidLower() const { return m_solidLower; }
    const PointT& getSolidUpper() const { return m_solidUpper; }
    bool isStationOutside() const { return m_stationOutside; }
    int getEndIconCount() const { return m_endIcons; }

private:
    // The values and columns of one draw, and the line's ends on the screen.
    struct LineT;

    // The columns of the base line, the measured point and the instrument.
    void placeColumns(LineT& line) const;
    // Whether a column, a line distance or the length's use moved since the
    // last repaint; when one did, remembers them and forgets what the last
    // repaint drew.
    bool takeChange(const LineT& line);
    // The base line with its end icons and arrow, extended to a point before
    // its start or beyond its end (which moves the line's ends).
    void drawBaseLine(DisplayContextC* dc, const RefLineGraphAdgC& adget, LineT& line);
    void drawExtended(DisplayContextC* dc, LineT& line);
    // The measured point on its place, with its offset line square to the
    // base line.
    void drawPoint(DisplayContextC* dc, const LineT& line);
    // The instrument, marked when held inside the picture.
    void drawStation(DisplayContextC* dc, const LineT& line);

    BitmapRefC* m_instrumentOut;
    PointT m_pointColumn;
    PointT m_lastPointColumn;
    PointT m_stationColumn;
    PointT m_lastStationColumn;
    std::int32_t m_lineColumn;
    std::int32_t m_lastLineColumn;
    PointT m_lower;
    PointT m_upper;
    double m_pixelLength;
    double m_lastPointLine;
    double m_lastStationLine;
    bool m_lastDrawable;
    int m_repaints;
    PointT m_solidLower;
    PointT m_solidUpper;
    bool m_stationOutside;
    int m_endIcons;
};
