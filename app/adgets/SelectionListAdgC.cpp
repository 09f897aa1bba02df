#include "app/adgets/SelectionListAdgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"

namespace
{
// The distance program a list step asks for, without waiting.
constexpr TMC_MEASURE_PRG STEP_DISTANCE_PROGRAM = static_cast<TMC_MEASURE_PRG>(8);
constexpr std::int32_t DISPLAY_STYLE = 4;
} // namespace

SelectionListAdgC::SelectionListAdgC(std::int16_t id)
    : LeafAdgC(KIND, id, MAX_TEXT, nullptr, 0), m_items(), m_current(), m_selection(NO_SELECTION),
      m_committed(NO_SELECTION), m_alignment(ALIGN_RIGHT), m_arrowsAlways(true)
{
    setDisplayStyle(DISPLAY_STYLE);
}

SelectionListAdgC::~SelectionListAdgC() = default;

bool SelectionListAdgC::isUsable() const
{
    return LeafAdgC::isUsable() && getKind() == KIND && isValidIndex(m_selection);
}

void SelectionListAdgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        LeafAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        handleKey(*key, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SelectionListAdgC::handleKey(const KeyEvtC& key, CommandC*& command)
{
    switch (key.getKeyCode())
    {
    case KEY_ESC:
        select(m_committed);
        break;
    case KEY_ENTER:
    case KEY_UP:
    case KEY_DOWN:
        if (isValidIndex(m_selection) && m_selection != m_committed)
        {
            command = cloneCommandOf(m_selection);
            m_committed = m_selection;
        }
        break;
    case KEY_LEFT: {
        std::uint16_t index = previousUsed();
        step(isValidIndex(index) ? index : lastUsed(), command);
        break;
    }
    case KEY_RIGHT: {
        std::uint16_t index = nextUsed();
        step(isValidIndex(index) ? index : firstUsed(), command);
        break;
    }
    default:
        break;
    }
}

void SelectionListAdgC::step(std::uint16_t index, CommandC*& command)
{
    select(index);
    devMeasDist(STEP_DISTANCE_PROGRAM, false);
    command = isValidIndex(m_selection) ? cloneCommandOf(m_selection) : nullptr;
    if (command == nullptr)
        command = new NopCmdC(0);
    m_committed = m_selection;
}

CommandC* SelectionListAdgC::cloneCommandOf(std::uint16_t index) const
{
    const CommandC* prototype = isValidIndex(index) ? m_items[index].command : nullptr;
    return prototype != nullptr ? prototype->clone() : nullptr;
}

void SelectionListAdgC::addItemText(const FixStringT* text, CommandC* command)
{
    const std::uint16_t index = firstFreeItem();
    if (text != nullptr && isValidIndex(index))
        setItemTextAndCommand(index, text, command);
}

void SelectionListAdgC::addItemTextId(TEXT_ID id, CommandC* command)
{
    const std::uint16_t index = firstFreeItem();
    if (id != -1 && isValidIndex(index))
        setItemTextIdAndCommand(index, id, command);
}

void SelectionListAdgC::setItemText(std::uint16_t index, const FixStringT* text)
{
    if (!isValidIndex(index))
        return;
    m_items[index].text = text;
    m_items[index].textId = -1;
    itemChanged(index);
}

void SelectionListAdgC::setItemTextId(std::uint16_t index, TEXT_ID id)
{
    if (!isValidIndex(index))
        return;
    m_items[index].text = nullptr;
    m_items[index].textId = id;
    itemChanged(index);
}

void SelectionListAdgC::setItemTextAndCommand(std::uint16_t index, const FixStringT* text, CommandC* command)
{
    if (!isValidIndex(index))
        return;
    m_items[index].command = command;
    setItemText(index, text);
}

void SelectionListAdgC::setItemTextIdAndCommand(std::uint16_t index, TEXT_ID id, CommandC* command)
{
    if (!isValidIndex(index))
        return;
    m_items[index].command = command;
    setItemTextId(index, id);
}

void SelectionListAdgC::removeItem(std::uint16_t index)
{
    if (!isValidIndex(index))
        return;
    m_items[index] = ItemT();
    itemChanged(index);
}

void SelectionListAdgC::itemChanged(std::uint16_t index)
{
    if (m_items[index].isUsed())
    {
        if (!isValidIndex(m_selection) || index == m_selection)
            select(index);
        if (!isValidIndex(m_committed))
            m_committed = m_selection;
        return;
    }
    if (index == m_selection)
    {
        std::uint16_t moved = nextUsed();
        if (!isValidIndex(moved))
            moved = previousUsed();
        if (isValidIndex(moved))
        {
            select(moved);
        }
        else
        {
            // The last used item went: nothing is selected any more, so no
            // free item is shown or committed.
            m_selection = NO_SELECTION;
            m_current.clear();
        }
    }
    if (index == m_committed)
        m_committed = m_selection;
}

void SelectionListAdgC::select(std::uint16_t index)
{
    if (!isItemUsed(index))
        return;
    m_selection = index;
    const ItemT& item = m_items[index];
    if (item.text != nullptr)
        m_current.assign(*item.text);
    else
        m_current.loadText(item.textId);
}

void SelectionListAdgC::setSelectionAndInitial(std::uint16_t index)
{
    select(index);
    m_committed = m_selection;
}

TEXT_ID SelectionListAdgC::getSelectedTextId() const
{
    if (!isValidIndex(m_selection) || m_items[m_selection].text != nullptr)
        return -1;
    return m_items[m_selection].textId;
}

const FixStringT* SelectionListAdgC::getSelectedText() const
{
    if (isValidIndex(m_selection) && m_items[m_selection].text != nullptr)
        return m_items[m_selection].text;
    return &m_current;
}

std::int32_t SelectionListAdgC::getItemCount() const
{
    std::int32_t count = 0;
    for (const ItemT& item : m_items)
        if (item.isUsed())
            ++count;
    return count;
}

bool SelectionListAdgC::isItemUsed(std::uint16_t index) const
{
    return isValidIndex(index) && m_items[index].isUsed();
}

std::uint16_t SelectionListAdgC::firstFreeItem() const
{
    for (std::uint16_t i = 0; i < MAX_ITEMS; ++i)
        if (!m_items[i].isUsed())
            return i;
    return NO_SELECTION;
}

std::uint16_t SelectionListAdgC::nextUsed() const
{
    if (!isValidIndex(m_selection))
        return NO_SELECTION;
    for (std::uint16_t i = m_selection + 1; i < MAX_ITEMS; ++i)
        if (m_items[i].isUsed())
            return i;
    return NO_SELECTION;
}

std::uint16_t SelectionListAdgC::previousUsed() const
{
    if (!isValidIndex(m_selection))
        return NO_SELECTION;
    for (std::uint16_t i = m_selection; i-- > 0;)
        if (m_items[i].isUsed())
            return i;
    return NO_SELECTION;
}

std::uint16_t SelectionListAdgC::firstUsed() const
{
    for (std::uint16_t i = 0; i < MAX_ITEMS; ++i)
        if (m_items[i].isUsed())
            return i;
    return NO_SELECTION;
}

std::uint16_t SelectionListAdgC::lastUsed() const
{
    for (std::uint16_t i = MAX_ITEMS; i-- > 0;)
        if (m_items[i].isUsed())
            return i;
    return NO_SELECTION;
}

SelectionListAdgC* toSelectionListAdget(EventHandlerC* handler)
{
    return dynamic_cast<SelectionListAdgC*>(handler);
}
