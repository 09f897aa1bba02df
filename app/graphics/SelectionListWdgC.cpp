#include "app/graphics/SelectionListWdgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/SelectionListAdgIC.h"

namespace
{
constexpr BITMAP_ID ARROW_LEFT = 83;
constexpr BITMAP_ID ARROW_RIGHT = 84;
constexpr BITMAP_ID ARROW_LEFT_GREY = 85;
constexpr BITMAP_ID ARROW_RIGHT_GREY = 86;

void queueKey(std::int32_t code)
{
    auto* key = new KeyEvtC(code, char16_t(0xFFFF));
    if (EventQueueIC* queue = EventQueueIC::instance())
        queue->push(key);
    else
        delete key;
}
} // namespace

SelectionListWdgC::SelectionListWdgC(std::uint16_t fieldWidth)
    : LeafWdgC(TYPE, -1), m_left(nullptr), m_right(nullptr), m_leftGrey(nullptr), m_rightGrey(nullptr),
      m_fieldWidth(fieldWidth), m_cell(), m_leftRect(), m_rightRect(), m_indent(0)
{
    SelectionListWdgC::initCellSize();
}

SelectionListWdgC::~SelectionListWdgC() = default;

void SelectionListWdgC::initCellSize()
{
    auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
    FontC* font = dc != nullptr ? dc->getDefaultFont() : nullptr;
    if (font != nullptr)
        m_cell = font->getCellSize();
    loadArrows();
    if (!uiHasColourDisplay())
        m_indent = MONO_INDENT;
}

void SelectionListWdgC::loadArrows()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    m_left = store->find(ARROW_LEFT);
    m_right = store->find(ARROW_RIGHT);
    if (uiHasColourDisplay())
    {
        m_leftGrey = store->find(ARROW_LEFT_GREY);
        m_rightGrey = store->find(ARROW_RIGHT_GREY);
    }
}

bool SelectionListWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (!in.readU16(m_fieldWidth))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}

bool SelectionListWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(m_fieldWidth);
    return true;
}

void SelectionListWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    const auto* list = dynamic_cast<const SelectionListAdgIC*>(getAdget());
    if (list == nullptr || leaf == nullptr || dc == nullptr || dc->getDefaultFont() == nullptr ||
        leaf->getEditState() == 2)
        return;
    if (m_cell.width <= 0 || m_cell.height <= 0)
        m_cell = dc->getDefaultFont()->getCellSize();
    const std::int32_t editState = leaf->getEditState();
    PointT p = getPosition();
    p.x += m_indent;

    const std::int32_t selector = isFocused() ? 4 : (editState == 1 ? 1 : 0);
    const DisplayColoursT oldColours = dc->setColours(leaf->getColours());
    const std::int32_t oldSelector = dc->setColour(selector);

    const std::int32_t cleared = m_fieldWidth < MAX_CLEARED_CHARS ? m_fieldWidth : MAX_CLEARED_CHARS;
    FixStringT blanks;
    for (std::int32_t i = 0; i < cleared; ++i)
        blanks.appendChar(' ');
    dc->drawText(p, blanks, m_cell);

    // Keep the characters that fit into the field; what is left of it
    // places the text by the adget's alignment.
    FixStringT text;
    text.assign(*list->getSelectedText());
    std::int32_t rest = std::int32_t(m_fieldWidth) * m_cell.width;
    std::uint32_t kept = 0;
    for (; kept < text.length(); ++kept)
    {
        const FontC* font = dc->findFont(text.data()[kept], m_cell);
        const std::int32_t glyph = font != nullptr ? font->getCellSize().width : m_cell.width;
        if (glyph > rest)
            break;
        rest -= glyph;
    }
    text.substring(0, kept);
    std::int32_t x = p.x;
    if (list->getAlignment() == SelectionListAdgIC::ALIGN_RIGHT)
        x += rest;
    else if (list->getAlignment() == SelectionListAdgIC::ALIGN_CENTRE)
        x += rest / 2;
    if (!text.isEmpty())
        dc->drawText(PointT(x, p.y), text, m_cell);

    p.x += std::int32_t(m_fieldWidth) * m_cell.width;
    dc->setColour(oldSelector);
    dc->setColours(oldColours);

    if (list->showsArrowsAlways() || list->getItemCount() > 1)
        drawArrows(*dc, p, editState);
}

void SelectionListWdgC::drawArrows(DisplayContextC& dc, PointT p, std::int32_t editState)
{
    const bool colour = uiHasColourDisplay();
    BitmapRefC* left = m_left;
    BitmapRefC* right = m_right;
    std::int32_t oldSelector = -1;
    if (editState == 1)
    {
        if (colour)
        {
            left = m_leftGrey;
            right = m_rightGrey;
        }
        else
        {
            oldSelector = dc.setColour(1);
        }
    }
    p.x += 1;
    if (colour)
        p.y += 1;
    if (left != nullptr && right != nullptr)
    {
        const SizeT leftSize = left->getSize();
        dc.drawBitmap(p, left->get());
        m_leftRect = RectT(p, leftSize);
        p.x += leftSize.width;
        const SizeT rightSize = right->getSize();
        dc.drawBitmap(p, right->get());
        m_rightRect = RectT(p, rightSize);
        p.x += rightSize.width;
        const PointT position = getPosition();
        setRect(RectT(position.x, position.y, p.x, p.y + m_cell.height));
    }
    if (oldSelector != -1)
        dc.setColour(oldSelector);
}

void SelectionListWdgC::handleTouch(TouchEvtC* event, CommandC*& command)
{
    PointT point;
    if (command != nullptr || event == nullptr || !event->getPoint(point))
        return;
    const RectT rect = getRect();
    if (rect.isNull() || !rect.normalized().contains(point))
        return;
    if (!m_leftRect.isNull() && m_leftRect.contains(point))
        queueKey(KEY_LEFT);
    else if (!m_rightRect.isNull() && m_rightRect.contains(point))
        queueKey(KEY_RIGHT);
    command = new NopCmdC(0);
}
