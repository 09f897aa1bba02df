#include "app/graphics/TessmarkStatusManagerC.h"

#include <cstdio>

#include "app/framework/DevFacade.h"
#include "platform/DebugOutput.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/StateWidgetSupport.h"

TessmarkStatusManagerC* TessmarkStatusManagerC::s_instance = nullptr;

TessmarkStatusManagerC* TessmarkStatusManagerC::getInstance()
{
    if (s_instance == nullptr && uiHasColourDisplay())
    {
        s_instance = new TessmarkStatusManagerC();
        s_instance->start();
    }
    return s_instance;
}

TessmarkStatusManagerC* TessmarkStatusManagerC::getExisting()
{
    return s_instance;
}

void TessmarkStatusManagerC::deleteInstance()
{
    if (s_instance == nullptr)
        return;
    s_instance->stop();
    delete s_instance;
    s_instance = nullptr;
}

TessmarkStatusManagerC::TessmarkStatusManagerC()
{
    // Not through the virtual slots: the derived parts do not exist yet.
    TessmarkStatusManagerC::loadBackground();
    TessmarkStatusManagerC::layoutIcons();
}

TessmarkStatusManagerC::~TessmarkStatusManagerC() = default;

void TessmarkStatusManagerC::loadBackground()
{
    char path[261];
    if (!stw::formatPath(path, sizeof path, devGetBitmapPath(), "%sStatus_Background.bmp"))
        return;
    BitmapRefC* background = BitmapRefC::createForPath(path);
    // Read now, so a missing or damaged picture is named once, at start.
    if (background != nullptr && !background->isLoadedFromFile()) {
        plat::debugOutput("TessmarkStatusManagerC", "STATUS_BAR",
                          "status-bar background %s is missing or damaged: the bar is drawn without it", path);
        delete background;
        return;
    }
    if (background != nullptr && setBackground(background) == 0)
        delete background;
}

void TessmarkStatusManagerC::layoutIcons()
{
    struct PlaceT
    {
        STATUS_ICON_TYPE type;
        std::int32_t x;
    };
    static const PlaceT PLACES[] = {{1, 4}, {8, 52}, {4, 86}, {10, 154}, {9, 185}, {6, 212}, {5, 248}, {2, 284}};
    for (const PlaceT& place : PLACES)
        addIcon(place.type, PointT(place.x, 0), 1);
}
