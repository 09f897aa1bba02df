#pragma once
#include <utility>
#include <vector>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"

class CoordPointC;
class ReflectorPositionAdgC;

// The plan of a COGO result (type 49): the adget's points with the symbols
// of their kinds and the figure's segments, fitted into the picture with
// easting to the right and northing up. The picture is erased (and framed)
// only after the adget's points changed.
class ReflectorPositionWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 49;

    ReflectorPositionWdgC();
    ~ReflectorPositionWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    // Nothing is remembered between draws.
    void clearContent(int state) override;

    // The picture's W x H.
    const SizeT& getPictureSize() const { return m_size; }
    // What the last draw did: the scale (pixels per metre), the symbols'
    // centres and the segments' ends, relative to the widget.
    double getScale() const { return m_scale; }
    const std::vector<PointT>& getSymbols() const { return m_symbols; }
    const std::vector<std::pair<PointT, PointT>>& getSegments() const { return m_segments; }
    int getArrowCount() const { return m_arrows; }
    bool wasErased() const { return m_erased; }

private:
    // The plan of one draw: the used part of the adget's tables, their
    // extent, and the scale and offsets that fit it into the picture.
    struct PlanT;

    void place();
    BitmapRefC* iconOf(std::int32_t kind) const;
    // The scale and offsets that centre the extent in the picture.
    void fit(PlanT& plan) const;
    // The figure's segments, shortened at the points they meet, with their
    // arrowheads.
    void drawFigure(DisplayContextC* dc, const PlanT& plan);
    // The points' symbols.
    void drawSymbols(DisplayContextC* dc, const PlanT& plan);

    BitmapRefC* m_fixed;
    BitmapRefC* m_measured;
    BitmapRefC* m_new;
    SizeT m_size;
    double m_scale;
    std::vector<PointT> m_symbols;
    std::vector<std::pair<PointT, PointT>> m_segments;
    int m_arrows;
    bool m_erased;
};
