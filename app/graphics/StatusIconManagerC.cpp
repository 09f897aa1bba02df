#include "app/graphics/StatusIconManagerC.h"

#include <algorithm>

#include "app/framework/DisplayContextIC.h"
#include "app/framework/EditingServicesIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/BatteryStateWdgC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/CharInputStateWdgC.h"
#include "app/graphics/CompensatorAndFaceStateWdgC.h"
#include "app/graphics/CompensatorStateWdgC.h"
#include "app/graphics/DeviceStateWdgC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/EdmStateWdgC.h"
#include "app/graphics/PrismTypeStateWdgC.h"
#include "app/graphics/StatusIconEntryT.h"
#include "app/graphics/TelescopeFaceStateWdgC.h"
#include "app/graphics/TessmarkStatusManagerC.h"
#include "app/graphics/TimeStateWdgC.h"

namespace
{
LeafWdgC* createIconWidget(STATUS_ICON_TYPE type, const PointT& p)
{
    switch (type)
    {
    case 1: return new TimeStateWdgC(p);
    case 2: return new BatteryStateWdgC(p);
    case 3: return new CompensatorAndFaceStateWdgC(p);
    case 4: return new PrismTypeStateWdgC(p);
    case 5: return new CharInputStateWdgC(p);
    case 6: return new DeviceStateWdgC(p);
    case 8: return new EdmStateWdgC(p);
    case 9: return new CompensatorStateWdgC(p);
    case 10: return new TelescopeFaceStateWdgC(p);
    default: return nullptr;
    }
}

DisplayContextC* currentDc()
{
    return dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
}
} // namespace

StatusIconManagerC::StatusIconManagerC() : m_icons(), m_background(nullptr), m_touchOff(0), m_suspended(0)
{
}

StatusIconManagerC::~StatusIconManagerC()
{
    removeAllIcons();
    delete m_background;
}

int StatusIconManagerC::addIcon(STATUS_ICON_TYPE type, const PointT& position, std::int32_t mode)
{
    if (type < 1 || type > 10 || type == 7 || position.x >= BAR_WIDTH)
        return 0;
    LeafWdgC* widget = createIconWidget(type, position);
    if (m_icons.count(type) != 0)
    {
        delete widget;
        return 0;
    }
    const PointT at = widget != nullptr ? widget->getOwnPosition() : position;
    m_icons[type] = new StatusIconEntryT(widget, mode, at);
    return 1;
}

void StatusIconManagerC::removeAllIcons()
{
    for (auto& entry : m_icons)
        delete entry.second;
    m_icons.clear();
}

int StatusIconManagerC::removeIcon(STATUS_ICON_TYPE type)
{
    auto it = m_icons.find(type);
    if (it == m_icons.end())
        return 0;
    delete it->second;
    m_icons.erase(it);

    // Order indexes run from 1 without gaps; an entry found at a higher
    // index takes the first missing one.
    std::int32_t highest = 0;
    for (auto& e : m_icons)
        highest = std::max(highest, e.second->getOrderIndex());
    std::int32_t next = 1;
    for (std::int32_t index = 1; index <= highest; ++index)
        for (auto& e : m_icons)
            if (e.second->getOrderIndex() == index)
                e.second->setOrderIndex(next++);
    highest = next - 1;

    if (m_icons.size() >= 2)
    {
        const StatusIconEntryT* previous = nullptr;
        for (std::int32_t index = 1; index <= highest; ++index)
            for (auto& e : m_icons)
            {
                StatusIconEntryT* entry = e.second;
                if (entry->getOrderIndex() != index)
                    continue;
                PointT at(0, 5);
                if (previous != nullptr && previous->getWidget() != nullptr)
                {
                    const RectT r = previous->getWidget()->getRect();
                    at = PointT(r.right + 9, r.top);
                }
                entry->moveTo(at);
                previous = entry;
            }
    }
    refresh();
    return 1;
}

int StatusIconManagerC::hasIcon(STATUS_ICON_TYPE type) const
{
    return m_icons.count(type) != 0 ? 1 : 0;
}

int StatusIconManagerC::setIconMode(STATUS_ICON_TYPE type, std::int32_t mode)
{
    auto it = m_icons.find(type);
    if (it == m_icons.end())
        return 0;
    it->second->setMode(mode);
    refresh();
    return 1;
}

std::int32_t StatusIconManagerC::getIconMode(STATUS_ICON_TYPE type) const
{
    auto it = m_icons.find(type);
    return it != m_icons.end() ? it->second->getMode() : 0;
}

const StatusIconEntryT* StatusIconManagerC::findEntry(STATUS_ICON_TYPE type) const
{
    auto it = m_icons.find(type);
    return it != m_icons.end() ? it->second : nullptr;
}

void StatusIconManagerC::drawIcons(DisplayContextC* dc, CommandC*& passThrough, bool force)
{
    if (m_icons.empty() || m_suspended != 0 || dc == nullptr)
        return;
    DisplayLockC lock;
    if (!force && dc->getUserFlag())
    {
        drawBackground(dc);
        dc->clearUserFlag();
        force = true;
    }
    // The icons' key colour shows the bar's picture: its bottom border and
    // separators stay whole under them.
    const BitmapC* previous = dc->setBackdrop(m_background != nullptr ? m_background->get() : nullptr);
    for (auto& e : m_icons)
        e.second->draw(dc, passThrough, force);
    dc->setBackdrop(previous);
}

void StatusIconManagerC::handleTouch(EventC* event, CommandC*& command)
{
    if (command != nullptr)
        return;
    TouchEvtC* touch = TouchEvtC::fromEvent(event);
    PointT point;
    if (touch == nullptr || !touch->getPoint(point) || m_touchOff != 0 || m_icons.empty())
        return;
    for (auto& e : m_icons)
        if (e.second->hitTest(point))
        {
            postIconTouched(e.first);
            command = new NopCmdC(0);
            return;
        }
}

int StatusIconManagerC::postIconTouched(STATUS_ICON_TYPE type)
{
    EditingServicesIC* editing = EditingServicesIC::instance();
    const bool editorRunning = editing != nullptr && editing->getActiveEditor() != nullptr;
    if (!editorRunning || type == 5)
    {
        auto* event = new StatusBarEvtC(type);
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(event);
        else
            delete event;
    }
    return 1;
}

void StatusIconManagerC::drawBackground(DisplayContextC* dc)
{
    if (m_background != nullptr && dc != nullptr)
    {
        DisplayLockC lock;
        dc->drawBitmap(PointT(0, 0), m_background->get());
    }
}

bool StatusIconManagerC::isInStatusBar(const PointT& point)
{
    return point.x >= 0 && point.x <= BAR_WIDTH && point.y >= 0 && point.y <= BAR_HEIGHT;
}

int StatusIconManagerC::setBackground(BitmapRefC* background)
{
    if (m_background != nullptr)
        return 0;
    m_background = background;
    return 1;
}

void StatusIconManagerC::refresh()
{
    auto* quill = dynamic_cast<QuillC*>(QuillIC::instance());
    DisplayContextC* dc = currentDc();
    if (quill == nullptr || quill->isRunning() != 1 || dc == nullptr)
        return;
    DisplayLockC lock;
    dc->restoreRegion(PointT(0, 0), SizeT(BAR_WIDTH, BAR_HEIGHT));
    drawBackground(dc);
    CommandC* passThrough = nullptr;
    drawIcons(dc, passThrough, true);
    dc->flush();
}

int StatusIconManagerC::setSuspended(bool on)
{
    const std::uint8_t flag = on ? 1 : 0;
    if (m_suspended == flag)
        return 0;
    m_suspended = flag;
    refresh();
    return 1;
}

void StatusIconManagerC::resumeIcons()
{
    if (StatusIconManagerC* manager = TessmarkStatusManagerC::getExisting())
        if (manager->isSuspended())
            manager->setSuspended(false);
}

void StatusIconManagerC::suspendIcons(bool on)
{
    if (StatusIconManagerC* manager = TessmarkStatusManagerC::getExisting())
        if (manager->isSuspended() != on)
            manager->setSuspended(on);
}

bool StatusIconManagerC::getIconPosition(STATUS_ICON_TYPE type, PointT& position) const
{
    auto it = m_icons.find(type);
    if (it == m_icons.end())
        return false;
    position = it->second->getPosition();
    return true;
}
