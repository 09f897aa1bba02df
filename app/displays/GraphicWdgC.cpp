/*
 * Gives the graphic displays their common ground: icon registration, number-to-pixel conversion
 * and two drawing helpers. An icon name becomes a path, the path is registered in the bitmap store
 * under an id, and the handle comes back from the store. Ids counted for this widget are kept in a
 * list that the destructor walks to give them back. The conversions differ in how they round and
 * where they clamp, so they are not interchangeable.
 */
#include "app/displays/GraphicWdgC.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "platform/CoreTypes.h"

namespace
{
// Works in two passes: the doubled percent sign leaves a %s for formatDisplayPath to fill, so
// PointFix first becomes %sIconPointFix.bmp. A name too long for the 96 bytes fails instead of
// being cut.
bool graphicIconPath(char (&path)[261], const char* name)
{
    char format[96];
    const int n = std::snprintf(format, sizeof format, "%%sIcon%s.bmp", name);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof format)
        return false;
    return stw::formatDisplayPath(path, sizeof path, devGetBitmapPath(), format);
}
} // namespace

GraphicWdgC::GraphicWdgC(WDG_TYPE type) : LeafWdgC(type, 0), m_icons()
{
}

GraphicWdgC::~GraphicWdgC()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // Releases one use per successful useIcon call; icons from shareIcon are not in the list.
    for (BITMAP_ID id : m_icons)
        store->releaseUser(id);
}

bool GraphicWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (bindsAdget())
        if (AdgetC* adget = getAdget())
            adget->setWidget(this);
    return true;
}

BitmapRefC* GraphicWdgC::useIcon(BITMAP_ID id, const char* name, bool colourOnly)
{
    if (colourOnly && !uiHasColourDisplay())
        return nullptr;
    char path[261] = {};
    BitmapStoreC* store = BitmapStoreC::getInstance();
    if (!graphicIconPath(path, name) || !store->addUser(id, path))
        return nullptr;
    // Recorded after addUser has succeeded, so the destructor releases no use that was not
    // counted.
    m_icons.push_back(id);
    return store->find(id);
}

BitmapRefC* GraphicWdgC::shareIcon(BITMAP_ID id, const char* name)
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    char path[261] = {};
    if (!store->contains(id) && graphicIconPath(path, name))
        store->add(id, path);
    return store->find(id);
}

std::int32_t GraphicWdgC::pixelTrunc(double v)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

std::int32_t GraphicWdgC::pixelRound(double v)
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
    return pixelTrunc(std::floor(v + 0.5));
}

std::int32_t GraphicWdgC::planTrunc(double v)
{
    const double limit = 1000000.0;
    if (std::isnan(v))
        return 0;
    if (v >= limit)
        return 1000000;
    if (v <= -limit)
        return -1000000;
    return static_cast<std::int32_t>(v);
}

std::int32_t GraphicWdgC::planRound(double v)
{
    return planTrunc(std::floor(v + 0.5));
}

std::int32_t GraphicWdgC::planRoundAway(double v)
{
    // Halves go away from zero, so -2.5 gives -3 where planRound gives -2.
    return planTrunc(std::round(v));
}

double GraphicWdgC::planValue(const double* value)
{
    return value != nullptr && isPlanValid(*value) ? *value : INVALID_DOUBLE;
}

bool GraphicWdgC::isPlanValid(double v)
{
    return std::isfinite(v) && v < INVALID_DOUBLE;
}

void GraphicWdgC::drawArrowHead(DisplayContextC* dc, const PointT& tip, const PointT& from, double minLength)
{
    if (dc == nullptr)
        return;
    const double dx = static_cast<double>(tip.x) - from.x;
    const double dy = static_cast<double>(tip.y) - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The zero test also protects the divisions below when minLength is zero or negative.
    if (length == 0.0 || length < minLength)
        return;
    const double u = dx / length;
    const double v = dy / length;
    // Turns a corner given along (x) and across (y) the arrow into pixels. With from (0, 0) and
    // tip (10, 0), u is 1 and v is 0, so h = 4 gives the corners (6, -4) and (6, 4).
    const auto turn = [&](double x, double y) {
        return PointT(tip.x + planTrunc(std::floor(x * u - y * v)), tip.y + planTrunc(std::floor(y * u + x * v)));
    };
    for (int h = 4; h >= 1; --h)
    {
        const PointT a = turn(-h, -h);
        const PointT b = turn(-h, h);
        dc->drawLine(tip, a);
        dc->drawLine(a, b);
        dc->drawLine(b, tip);
    }
}

void GraphicWdgC::drawSymbol(DisplayContextC* dc, const PointT& at, const char* const* rows, int width, int height)
{
    if (dc == nullptr || rows == nullptr || width <= 0 || height <= 0)
        return;
    // Bands of eight rows, one byte per column, the top row in bit 0.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>((height + 7) / 8 * width), 0);
    // A row shorter than width ends at its terminating zero, and the rest of it stays undrawn.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width && rows[y][x] != 0; ++x)
            if (rows[y][x] == 'X')
                bits[static_cast<std::size_t>(y / 8 * width + x)] |= static_cast<std::uint8_t>(1u << (y % 8));
    const BitmapC symbol(SizeT(width, height), bits.data(), 0);
    const std::int32_t saved = dc->setColour(2);
    dc->drawBitmap(at, &symbol);
    dc->setColour(saved);
}

DisplayContextC* GraphicWdgC::currentDisplay()
{
    // The cast also gives null when the installed context is of another class.
    return dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
}
