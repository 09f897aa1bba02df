/*
 * Draws one instrument bitmap at a fixed place and colour code chosen by the display kind, and
 * draws nothing without its icon.
 */
#include "app/displays/PlummetWdgC.h"

#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

PlummetWdgC::PlummetWdgC() : GraphicWdgC(TYPE), m_instrument(useIcon(175, "Level_Instrument"))
{
}

PlummetWdgC::~PlummetWdgC() = default;

void PlummetWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr || m_instrument == nullptr)
        return;
    const bool colour = uiHasColourDisplay();
    const std::int32_t saved = dc->setColour(colour ? 3 : 2);
    dc->drawBitmap(colour ? PointT(200, 90) : PointT(180, 25), m_instrument->get());
    // Puts back the code that setColour answered above.
    dc->setColour(saved);
}
