/*
 * Shows the quick-code switch as one of two bitmaps, loaded at construction and owned until
 * destruction. A draw paints only when the switch differs from the state last drawn, and clearing
 * the content forgets that state so the next draw paints again.
 */
#include "app/graphics/QuickCodeStateWdgC.h"

#include "app/framework/DevFacade.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"

QuickCodeStateWdgC::QuickCodeStateWdgC() : LeafWdgC(TYPE, 0), m_state(-1), m_on(nullptr), m_off(nullptr)
{
    char path[261];
    if (stw::formatDisplayPath(path, sizeof path, devGetApplDataPath(), "%sStatus_QuickCode_On.bmp"))
        m_on = BitmapRefC::createForPath(path);
    if (m_on != nullptr && stw::formatDisplayPath(path, sizeof path, devGetApplDataPath(), "%sStatus_QuickCode_Off.bmp"))
        m_off = BitmapRefC::createForPath(path);
    // The pictures come as a pair: without the off picture the on picture is dropped too, leaving
    // both pointers null.
    if (m_off == nullptr)
    {
        delete m_on;
        m_on = nullptr;
    }
}

// Delegates so that the pictures are loaded before the record is read.
QuickCodeStateWdgC::QuickCodeStateWdgC(UIiStreamC& in, bool* ok) : QuickCodeStateWdgC()
{
    const bool read = QuickCodeStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

QuickCodeStateWdgC::~QuickCodeStateWdgC()
{
    delete m_on;
    delete m_off;
}

bool QuickCodeStateWdgC::deserialize(UIiStreamC& in)
{
    return LeafWdgC::deserialize(in);
}

void QuickCodeStateWdgC::clearContent(int)
{
    m_state = -1;
}

void QuickCodeStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const std::int32_t on = TessmarkQuickCodeStateC::getInstance()->isQuickCodeOn() ? 1 : 0;
    if (on == m_state)
        return;
    m_state = on;
    stw::drawKeyColour(dc, on != 0 ? m_on : m_off, getPosition());
}
