/*
 * Supplies the data side's fixed answers for a picture: usable as any leaf, value valid, no text.
 */
#include "app/displays/GraphicAdgC.h"

#include "app/framework/WidgetIC.h"

GraphicAdgC::GraphicAdgC(std::int32_t kind, std::int16_t id) : LeafAdgC(kind, id, MAX_TEXT, nullptr, 0)
{
}

GraphicAdgC::~GraphicAdgC()
{
    WidgetIC* widget = getWidget();
    // Unbound first, so the adget no longer refers to the widget being deleted.
    setWidget(nullptr);
    delete widget;
}

bool GraphicAdgC::isUsable() const
{
    return LeafAdgC::isUsable();
}

bool GraphicAdgC::isValueValid() const
{
    return true;
}

const FixStringT* GraphicAdgC::getDisplayText() const
{
    return nullptr;
}
