/*
 * Ties the shared user-interface objects to the current language image and converts layout
 * coordinates to the display in use. Loading an image updates the resources first and then an
 * existing display context. The scaling functions all depend on uiHasColourDisplay(), whose answer
 * is kept until the query is replaced.
 */
#include "app/framework/UiServices.h"

#include "app/framework/DevFacade.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/FontFactoryC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace {
std::uint8_t* s_currentImage = nullptr;

bool (*s_colourQuery)() = nullptr;
int s_colour = -1; // -1 not asked yet

std::int16_t scale(std::int16_t v, double factor, std::int16_t offset)
{
    // For values from 0 up, the added 0.5 makes the cast below round to nearest: 5 x 10/9 = 5.56,
    // plus 0.5 is 6.06, giving 6.
    const double scaled = static_cast<double>(v) * factor + 0.5;
    // Truncation toward zero, then kept to 16 bits as the layout fields are.
    const auto whole = static_cast<std::int32_t>(scaled);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(offset + whole));
}
} // namespace

void loadUiResources(std::uint8_t* image, std::uint32_t length)
{
    // This must come before the display context is reopened, which takes its fonts from the newly
    // attached image.
    UiResourcesC::getInstance()->attach(image, length);
    s_currentImage = image;
    // The display context's fonts point into the image it was opened with:
    // it takes the fonts of this one before the caller frees the old one.
    if (DisplayContextC* dc = DisplayContextC::existingInstance()) {
        // The lock object lives to the end of this block, so it spans both the reopening and the
        // redraw mark.
        DisplayLockC lock;
        dc->open();
        dc->setFullRedraw();
    }
}

std::uint8_t* getUiResourceImage()
{
    return s_currentImage;
}

void shutdownUiSingletons()
{
    UiResourcesC::destroyInstance();
    RegistryC::destroyInstance();
    FontFactoryC::destroyInstance();
    DisplayContextC::destroyInstance();
    WidgetFactoryC::destroyInstance();
    // Only the pointer is forgotten; the image is not freed here. The colour query and its kept
    // answer also stay.
    s_currentImage = nullptr;
}

bool uiHasColourDisplay()
{
    if (s_colour < 0) {
        const bool colour = s_colourQuery != nullptr ? s_colourQuery() : devHasColourDisplay();
        s_colour = colour ? 1 : 0;
    }
    return s_colour == 1;
}

void setColourDisplayQuery(bool (*query)())
{
    s_colourQuery = query;
    // The next call asks again, and the layout scale and offset follow because they are worked out
    // from that answer each time.
    s_colour = -1;
}

double getLayoutScaleX()
{
    return uiHasColourDisplay() ? 10.0 / 9.0 : 1.0;
}

double getLayoutScaleY()
{
    return uiHasColourDisplay() ? 20.0 / 17.0 : 1.0;
}

std::int16_t getLayoutOffsetX()
{
    return 0;
}

std::int16_t getLayoutOffsetY()
{
    return uiHasColourDisplay() ? 53 : 0;
}

std::int16_t scaleLayoutX(std::int16_t v)
{
    return scale(v, getLayoutScaleX(), getLayoutOffsetX());
}

std::int16_t scaleLayoutY(std::int16_t v)
{
    // On a colour display 17 becomes 17 x 20/17 = 20, plus the offset 53, so 73.
    return scale(v, getLayoutScaleY(), getLayoutOffsetY());
}

void scaleLayoutPoint(PointT& point)
{
    point.x = scaleLayoutX(static_cast<std::int16_t>(point.x));
    point.y = scaleLayoutY(static_cast<std::int16_t>(point.y));
}
