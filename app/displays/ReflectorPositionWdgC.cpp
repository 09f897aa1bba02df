#include "app/displays/ReflectorPositionWdgC.h"

#include <cmath>

#include "app/displays/ReflectorPositionAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
// A point to plot: both plan coordinates finite values.
bool reflectorPlottable(const CoordPointC& p)
{
    return GraphicWdgC::isPlanValid(p.getEast()) && GraphicWdgC::isPlanValid(p.getNorth());
}

// Within a millimetre in both coordinates.
bool reflectorCoincides(const CoordPointC& a, const CoordPointC& b)
{
    return std::fabs(a.getEast() - b.getEast()) <= 0.001 && std::fabs(a.getNorth() - b.getNorth()) <= 0.001;
}

// The used part of a table: up to its first point without a plan position.
int reflectorUsed(const CoordPointC* points, int capacity)
{
    int n = 0;
    while (n < capacity && reflectorPlottable(points[n]))
        ++n;
    return n;
}

// The end moved 4 pixels towards the other end, from the unmoved ends.
PointT reflectorPulled(const PointT& end, const PointT& other, double length)
{
    const double f = (length - 4.0) / length;
    return PointT(other.x + static_cast<std::int32_t>(std::floor(f * (end.x - other.x) + 0.5)),
                  other.y + static_cast<std::int32_t>(std::floor(f * (end.y - other.y) + 0.5)));
}

// Whole pixels as doubles, so far-off coordinates never leave 32 bits
// before the picture test.
double reflectorNearest(double v)
{
    return std::floor(v + 0.5);
}
} // namespace

struct ReflectorPositionWdgC::PlanT
{
    PlanT(const ReflectorPositionAdgC& adget, const SizeT& size)
        : slots(adget.getSlotPoints()), results(adget.getResultPoints()), lines(adget.getLinePoints()),
          slotCount(reflectorUsed(slots, ReflectorPositionAdgC::SLOT_COUNT)),
          resultCount(reflectorUsed(results, ReflectorPositionAdgC::RESULT_CAPACITY)),
          lineCount(adget.getLinePointCount() < 0 ? 0 : adget.getLinePointCount()), w(size.width), h(size.height)
    {
        for (int i = 0; i < slotCount; ++i)
            extend(slots[i]);
        for (int i = 0; i < resultCount; ++i)
            extend(results[i]);
        // Every vertex of the figure, also one behind a break: the segments
        // after the break are drawn and must fit as well.
        for (int i = 0; i < lineCount; ++i)
            extend(lines[i].point);
        for (int i = 0; i < adget.getExtentPointCount(); ++i)
            extend(*adget.getExtentPoint(i));
    }

    void extend(const CoordPointC& p)
    {
        if (!reflectorPlottable(p))
            return;
        if (!any)
        {
            minE = maxE = p.getEast();
            minN = maxN = p.getNorth();
            any = true;
            return;
        }
        minE = std::fmin(minE, p.getEast());
        maxE = std::fmax(maxE, p.getEast());
        minN = std::fmin(minN, p.getNorth());
        maxN = std::fmax(maxN, p.getNorth());
    }
    // Products far beyond 2^52 pixels lose the pixel: then the span is
    // taken from the difference, which the products agree with otherwise.
    // A scale of 0 (spans beyond the doubles) puts every point on the centre.
    double scaled(double v) const { return s == 0.0 ? 0.0 : v * s; }
    double span(double high, double low, double range) const
    {
        const double v = reflectorNearest(scaled(high)) - reflectorNearest(scaled(low));
        return std::fabs(v - scaled(range)) <= 1.0 ? v : reflectorNearest(scaled(range));
    }
    // The point in the picture, relative to the widget: false outside it.
    bool toPixel(const CoordPointC& p, PointT& at) const
    {
        const double x = xOff + reflectorNearest(scaled(p.getEast() - minE));
        const double y = h - yOff - reflectorNearest(scaled(p.getNorth() - minN));
        if (!(x >= 0.0 && x <= w && y >= 0.0 && y <= h))
            return false;
        at = PointT(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        return true;
    }
    // Whether a symbol stands on the point.
    bool onPoint(const CoordPointC& p) const
    {
        for (int i = 0; i < slotCount; ++i)
            if (reflectorCoincides(p, slots[i]))
                return true;
        for (int i = 0; i < resultCount; ++i)
            if (reflectorCoincides(p, results[i]))
                return true;
        return false;
    }

    const CoordPointC* slots;
    const CoordPointC* results;
    const ReflectorLinePointT* lines;
    int slotCount;
    int resultCount;
    int lineCount;
    std::int32_t w;
    std::int32_t h;
    bool any = false;
    double minE = 0.0;
    double maxE = 0.0;
    double minN = 0.0;
    double maxN = 0.0;
    double s = 1.0;
    double xOff = 0.0;
    double yOff = 0.0;
};

ReflectorPositionWdgC::ReflectorPositionWdgC()
    : GraphicWdgC(TYPE), m_fixed(nullptr), m_measured(nullptr), m_new(nullptr), m_size(), m_scale(0.0), m_symbols(),
      m_segments(), m_arrows(0), m_erased(false)
{
    m_size = uiHasColourDisplay() ? SizeT(141, 138) : SizeT(119, 113);
    m_fixed = useIcon(190, "PointFix");
    m_measured = useIcon(191, "PointMeas");
    m_new = useIcon(192, "PointNew");
    place();
}

ReflectorPositionWdgC::~ReflectorPositionWdgC() = default;

void ReflectorPositionWdgC::place()
{
    // On colour displays the picture stands at a fixed height in its column.
    if (uiHasColourDisplay())
        setPositionXY(getOwnPosition().x, 76);
}

bool ReflectorPositionWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    place();
    return true;
}

void ReflectorPositionWdgC::clearContent(int)
{
}

BitmapRefC* ReflectorPositionWdgC::iconOf(std::int32_t kind) const
{
    switch (kind)
    {
    case 1: return m_fixed;
    case 2:
    case 3: return m_measured;
    case 4: return m_new;
    default: return nullptr;
    }
}

void ReflectorPositionWdgC::fit(PlanT& plan) const
{
    // The spans may overflow to infinity for values far apart: the scale is
    // then 0 and every point lands on the centre.
    const std::int32_t w = plan.w;
    const std::int32_t h = plan.h;
    const double dE = std::fabs(plan.maxE - plan.minE);
    const double dN = std::fabs(plan.maxN - plan.minN);
    if (dE != 0.0 && dN != 0.0)
        plan.s = std::fmin((h - 12) / dN, (w - 12) / dE);
    else if (dN != 0.0)
        plan.s = (h - 12) / dN;
    else if (dE != 0.0)
        plan.s = (w - 12) / dE;
    const double spanX = plan.span(plan.maxE, plan.minE, dE);
    const double spanY = plan.span(plan.maxN, plan.minN, dN);
    plan.xOff = std::trunc((w - spanX) / 2.0);
    plan.yOff = std::trunc((h - spanY) / 2.0);
}

void ReflectorPositionWdgC::drawFigure(DisplayContextC* dc, const PlanT& plan)
{
    const PointT origin = getPosition();
    const std::int32_t savedMode = dc->getDrawMode();
    const DisplayColoursT savedColours = dc->getColours();
    for (int i = 0; i + 1 < plan.lineCount; ++i)
    {
        const ReflectorLinePointT& a = plan.lines[i];
        const ReflectorLinePointT& b = plan.lines[i + 1];
        PointT pa;
        PointT pb;
        if (!reflectorPlottable(a.point) || !reflectorPlottable(b.point) || !plan.toPixel(a.point, pa) ||
            !plan.toPixel(b.point, pb))
            continue;
        const double length = std::hypot(double(pb.x - pa.x), double(pb.y - pa.y));
        if (length < 8.0)
            continue;
        const PointT ea = plan.onPoint(a.point) ? reflectorPulled(pa, pb, length) : pa;
        const PointT eb = plan.onPoint(b.point) ? reflectorPulled(pb, pa, length) : pb;
        dc->setDrawMode(a.style);
        DisplayColoursT colours;
        colours.c[0] = a.colour;
        dc->setColours(colours);
        const PointT sa(origin.x + ea.x, origin.y + ea.y);
        const PointT sb(origin.x + eb.x, origin.y + eb.y);
        dc->drawLine(sa, sb);
        m_segments.emplace_back(ea, eb);
        // A head needs 4 pixels of segment behind its tip.
        const bool headRoom = std::hypot(double(eb.x - ea.x), double(eb.y - ea.y)) >= 4.0;
        if (a.startArrow == 1 && headRoom)
        {
            drawArrowHead(dc, sa, sb, 4.0);
            ++m_arrows;
        }
        if (b.endArrow == 2 && headRoom)
        {
            drawArrowHead(dc, sb, sa, 4.0);
            ++m_arrows;
        }
    }
    dc->setDrawMode(savedMode);
    dc->setColours(savedColours);
}

void ReflectorPositionWdgC::drawSymbols(DisplayContextC* dc, const PlanT& plan)
{
    const PointT origin = getPosition();
    const auto symbol = [&](const CoordPointC& p) {
        PointT at;
        BitmapRefC* icon = iconOf(p.getTag());
        if (icon == nullptr || !plan.toPixel(p, at))
            return;
        const SizeT size = icon->getSize();
        const std::int32_t previous = dc->setColour(2);
        dc->drawBitmap(PointT(origin.x + at.x - size.width / 2, origin.y + at.y - size.height / 2), icon->get());
        dc->setColour(previous);
        m_symbols.push_back(at);
    };
    for (int i = 0; i < plan.slotCount; ++i)
        symbol(plan.slots[i]);
    for (int i = 0; i < plan.resultCount; ++i)
        symbol(plan.results[i]);
}

void ReflectorPositionWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    ReflectorPositionAdgC* adget = dynamic_cast<ReflectorPositionAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr)
        return;
    dc->setColour(0);
    m_symbols.clear();
    m_segments.clear();
    m_arrows = 0;
    m_erased = false;
    PlanT plan(*adget, m_size);
    if (adget->isChanged())
    {
        const PointT origin = getPosition();
        dc->restoreRegion(origin, m_size);
        if (adget->isFrameShown())
            dc->drawRect(origin, m_size);
        m_erased = true;
    }
    if (!plan.any)
    {
        m_scale = 0.0;
        adget->clearChanged();
        return;
    }
    fit(plan);
    m_scale = plan.s;
    if (plan.lineCount >= 2)
        drawFigure(dc, plan);
    drawSymbols(dc, plan);
    adget->clearChanged();
}
