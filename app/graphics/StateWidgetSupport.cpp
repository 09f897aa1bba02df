#include "app/graphics/StateWidgetSupport.h"

#include <cstdio>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

namespace stw
{
short status(unsigned short id)
{
    short value = 0;
    devGetStatus(id, value);
    return value;
}

bool readStatus(unsigned short id, short& value)
{
    short read = 0;
    if (devGetStatus(id, read) != 0)
        return false;
    value = read;
    return true;
}

BitmapRefC* storeBitmap(BITMAP_ID id)
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    return store->contains(id) ? store->find(id) : nullptr;
}

SizeT bitmapSize(BITMAP_ID id)
{
    BitmapRefC* picture = storeBitmap(id);
    return picture != nullptr ? picture->getSize() : SizeT();
}

bool formatPath(char* out, std::size_t capacity, const char16_t* folder, const char* format)
{
    if (out == nullptr || capacity == 0)
        return false;
    out[0] = '\0';
    char16_t wide[262];
    std::size_t n = 0;
    for (; folder != nullptr && folder[n] != 0 && n < 259; ++n)
        wide[n] = folder[n];
    wide[n++] = u'\\';
    wide[n] = 0;
    char narrow[262];
    if (!devWCharToAscii(wide, narrow, sizeof narrow))
        return false;
    narrow[sizeof narrow - 1] = '\0';
    const std::size_t limit = capacity < 261 ? capacity : 261;
    const int written = std::snprintf(out, limit, format, narrow);
    return written > 0 && std::size_t(written) < limit;
}

bool formatDisplayPath(char* out, std::size_t capacity, const char16_t* folder, const char* format)
{
    if (!formatPath(out, capacity, folder, format))
        return false;
    if (uiHasColourDisplay())
        return true;
    char* dot = std::strrchr(out, '.');
    const std::size_t length = std::strlen(out);
    if (dot == nullptr || length + 3 >= capacity || length + 3 > 260)
        return false;
    std::memmove(dot + 3, dot, std::strlen(dot) + 1);
    std::memcpy(dot, "_bw", 3);
    return true;
}

void drawKeyColour(DisplayContextC* dc, BitmapRefC* picture, const PointT& at, std::uint8_t sixth)
{
    if (dc == nullptr || picture == nullptr)
        return;
    DisplayColoursT colours = dc->getColours();
    colours.c[5] = sixth;
    const DisplayColoursT previous = dc->setColours(colours);
    const std::int32_t selector = dc->setColour(3);
    dc->drawBitmap(at, picture->get());
    dc->setColour(selector);
    dc->setColours(previous);
}

void drawPlain(DisplayContextC* dc, BitmapRefC* picture, const PointT& at)
{
    if (dc != nullptr && picture != nullptr)
        dc->drawBitmap(at, picture->get());
}
} // namespace stw
