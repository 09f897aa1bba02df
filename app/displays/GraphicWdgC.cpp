#include "app/displays/GraphicWdgC.h"

#include <cstdio>

#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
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
