#include "app/graphics/TitleStringWdgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/TitleStringAdgIC.h"

namespace
{
const std::int32_t TITLESTRINGWDG_TEXT_X = 1;
} // namespace

TitleStringWdgC::TitleStringWdgC(std::int16_t width)
    : LeafWdgC(TYPE, width), m_pictures{}, m_picturesFetched(false), m_drawn(false), m_titleStyle(0)
{
}

TitleStringWdgC::~TitleStringWdgC() = default;

bool TitleStringWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, true);
}

bool TitleStringWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}

bool TitleStringWdgC::isFocusable() const
{
    return true;
}

void TitleStringWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}

void TitleStringWdgC::handleTouch(TouchEvtC* event, CommandC*& command)
{
    ttl::handleCornerTouch(getRect(), event, command);
}

void TitleStringWdgC::ensureBitmaps()
{
    if (!m_picturesFetched)
        loadBitmaps();
}

void TitleStringWdgC::loadBitmaps()
{
    ttl::loadPictures(m_pictures);
    m_picturesFetched = true;
}

DialogWdgC* TitleStringWdgC::findDialogWdg() const
{
    return ttl::findDialogWdg(*this);
}

void TitleStringWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr || m_drawn)
        return;
    m_drawn = true;
    const auto* adget = dynamic_cast<const TitleStringAdgIC*>(getAdget());
    const FixStringT* text = adget != nullptr ? adget->getDisplayText() : nullptr;
    if (text == nullptr)
        return;
    if (uiHasColourDisplay())
    {
        if (m_titleStyle == 0)
            if (const DialogWdgC* dialog = findDialogWdg())
                m_titleStyle = dialog->getTitleStyle();
        ensureBitmaps();
    }
    setRect(ttl::drawBar(*dc, *text, TITLESTRINGWDG_TEXT_X, m_titleStyle, m_pictures, getRect()));
}
