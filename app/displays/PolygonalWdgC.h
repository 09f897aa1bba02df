#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"

// The area program's outline (type 52): the points so far, closed, fitted
// into the picture north up. It repaints only when the point count changes
// or after clearContent (an edited point keeps the count: the program calls
// clearContent after the edit).
class PolygonalWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 52;

    PolygonalWdgC();
    ~PolygonalWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    // How many draws repainted the picture.
    int getRepaintCount() const { return m_repaints; }
    // Lines drawn by the last repaint.
    int getLineCount() const { return m_lines; }

private:
    BitmapRefC* m_background;
    std::int32_t m_width;
    std::int32_t m_height;
    std::uint16_t m_count;
    bool m_forced;
    int m_repaints;
    int m_lines;
};
