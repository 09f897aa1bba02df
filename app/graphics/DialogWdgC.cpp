#include "app/graphics/DialogWdgC.h"

#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SleepEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/framework/KeyCodes.h"

namespace
{
const std::int32_t KEY_PAGE_BACK = 17;
const std::int32_t KEY_PAGE_NEXT = 18;

// Tab pictures in the order of m_tabs.
const BITMAP_ID TAB_IDS[] = {87, 88, 89, 90, 91, 92, 93, 94, 95, 100, 96, 97, 98};
enum TabIndexT
{
    TAB_ONE_PAGE,
    TAB_ACTIVE_FIRST,
    TAB_INACTIVE_FIRST,
    TAB_INACTIVE_FIRST_2ACTIVE,
    TAB_ACTIVE_LAST,
    TAB_INACTIVE_LAST,
    TAB_ACTIVE_2INACTIVE,
    TAB_INACTIVE_2INACTIVE,
    TAB_INACTIVE_2ACTIVE,
    TAB_BAR,
    TAB_ARROWS,
    TAB_ARROWS_LEFT_END,
    TAB_ARROWS_RIGHT_END,
};

void queueEvent(EventC* event)
{
    if (EventQueueIC* queue = EventQueueIC::instance())
        queue->push(event);
    else
        delete event;
}
} // namespace

DialogWdgC::DialogWdgC()
    : WidgetBaseT<DialogWidgetIC>(wdg::DIALOG), m_pages{}, m_count(0), m_shown(-1), m_digitMode(false),
      m_titleStyle(0), m_firstTab(0), m_tabs{}, m_readFailed(false)
{
    markFullRedraw();
    loadTabBitmaps();
}

DialogWdgC::DialogWdgC(UIiStreamC& in, DialogAdgC* owner) : DialogWdgC()
{
    if (!deserialize(in))
    {
        m_readFailed = true;
        return;
    }
    if (dynamic_cast<DialogAdgC*>(getAdget()) == nullptr && owner != nullptr)
        setAdget(owner);
    WidgetFactoryC* factory = WidgetFactoryC::getInstance();
    for (;;)
    {
        bool failed = false;
        PageWdgC* page = factory->createPageWdg(this, in, &failed);
        if (failed)
            m_readFailed = true;
        if (page == nullptr)
            break;
        if (m_count < MAX_PAGES)
        {
            m_pages[m_count++] = page;
            m_shown = 0;
            makeShownPageNext();
        }
        else
        {
            delete page;
        }
        if (failed)
            break;
    }
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    if (PageWdgC* page = getCurrentPage())
        page->moveFocus(LeafWdgC::MODE_ENTER, 0);
}

DialogWdgC::~DialogWdgC()
{
    resetPages();
}

void DialogWdgC::markFullRedraw()
{
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
}

void DialogWdgC::loadTabBitmaps()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < TAB_BITMAPS; ++i)
        m_tabs[i] = store->find(TAB_IDS[i]);
}

BitmapC* DialogWdgC::tabBitmap(int index) const
{
    BitmapRefC* ref = m_tabs[index];
    return ref != nullptr ? ref->get() : nullptr;
}

bool DialogWdgC::deserialize(UIiStreamC& in)
{
    if (!WidgetBaseT<DialogWidgetIC>::deserialize(in))
        return false;
    std::uint16_t style = 0;
    if (!in.readU16(style))
        return false;
    m_titleStyle = static_cast<std::int16_t>(style);
    return true;
}

bool DialogWdgC::serialize(UIoStreamC& out) const
{
    WidgetBaseT<DialogWidgetIC>::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(m_titleStyle));
    for (int i = 0; i < m_count; ++i)
        if (m_pages[i] != nullptr)
            m_pages[i]->serialize(out);
    return true;
}

bool DialogWdgC::isValid() const
{
    return WidgetBaseT<DialogWidgetIC>::isValid() && getType() == wdg::DIALOG && m_count >= 0 &&
           m_count <= MAX_PAGES;
}

bool DialogWdgC::isTreeValid() const
{
    if (m_readFailed || !isValid())
        return false;
    for (int i = 0; i < m_count; ++i)
    {
        const PageWdgC* page = m_pages[i];
        if (page == nullptr || page->readFailed() || !page->isValid())
            return false;
        for (int c = 0; c < page->getChildCount(); ++c)
            if (!page->getChild(c)->isValid() || !page->getChild(c)->WidgetC::isValid())
                return false;
    }
    return true;
}

DialogAdgC* DialogWdgC::getDialogAdget() const
{
    return dynamic_cast<DialogAdgC*>(getAdget());
}

int DialogWdgC::countPages() const
{
    int n = 0;
    for (int i = 0; i < m_count; ++i)
        if (m_pages[i] != nullptr)
            ++n;
    return n;
}

PageWdgC* DialogWdgC::getCurrentPage() const
{
    return m_shown >= 0 && m_shown < MAX_PAGES ? m_pages[m_shown] : nullptr;
}

PageWdgC* DialogWdgC::getPage(int n) const
{
    return n >= 0 && n < m_count ? m_pages[n] : nullptr;
}

void DialogWdgC::makeShownPageNext()
{
    PageWdgC* page = getCurrentPage();
    if (AdgetC* adget = getAdget())
        adget->setNextHandler(page);
    else
        setNextHandler(page);
}

PageWdgC* DialogWdgC::selectPage(int n)
{
    if (PageWdgC* old = getCurrentPage())
        if (LeafWdgC* child = old->getFocusedChild())
            child->setFocus(0);
    if (n < 0 || n >= m_count || m_pages[n] == nullptr)
        return nullptr;
    if (n != m_shown)
        markFullRedraw();
    m_shown = static_cast<std::int16_t>(n);
    if (m_count > 4)
    {
        while (n - m_firstTab >= 3 && m_firstTab < m_count - 4)
            ++m_firstTab;
        if (n == 0)
            m_firstTab = 0;
    }
    makeShownPageNext();
    PageWdgC* page = m_pages[n];
    page->rebindAdgets();
    LeafWdgC* focused = page->getFocusedChild();
    if (focused != nullptr && focused->getAdget() != nullptr && focused->getAdget()->getStateFlag())
        focused = page->moveFocus(LeafWdgC::MODE_ARROW, 1);
    focused = page->getFocusedChild();
    if (focused != nullptr)
    {
        if (focused->getAdget() != nullptr && focused->getAdget()->getStateFlag())
        {
            focused->setFocus(0);
            page->setNextHandler(nullptr);
        }
        else
        {
            focused->setFocus(1);
            page->setNextHandler(focused);
        }
    }
    if (DialogAdgC* dialog = getDialogAdget())
        dialog->onUpdate();
    return page;
}

void DialogWdgC::nextPage()
{
    if (m_count <= 0)
        return;
    selectPage(m_count == 1 ? 0 : (m_shown + 1 < m_count ? m_shown + 1 : 0));
    markFullRedraw();
}

void DialogWdgC::previousPage()
{
    if (m_count <= 0)
        return;
    selectPage(m_count == 1 ? 0 : (m_shown > 0 ? m_shown - 1 : m_count - 1));
    markFullRedraw();
}

void DialogWdgC::showFirstPage()
{
    if (PageWdgC* page = selectPage(0))
        page->moveFocus(LeafWdgC::MODE_ENTER, 0);
}

bool DialogWdgC::addPage(PageWdgC* page)
{
    if (page == nullptr || m_count >= MAX_PAGES)
        return false;
    m_pages[m_count++] = page;
    m_shown = 0;
    makeShownPageNext();
    return true;
}

void DialogWdgC::removePage(int n)
{
    if (m_count <= 1)
        return;
    if (n == -1)
        n = m_count - 1;
    if (n < 0 || n >= m_count)
        return;
    int before = m_shown;
    if (n == m_shown)
    {
        selectPage(n == 0 ? 1 : 0);
        before = m_shown;
    }
    PageWdgC* page = m_pages[n];
    for (int i = n; i + 1 < m_count; ++i)
        m_pages[i] = m_pages[i + 1];
    m_pages[--m_count] = nullptr;
    if (getCurrentPage() == nullptr || before > n)
        before = before > n ? before - 1 : 0;
    if (getNextHandler() == page || (getAdget() != nullptr && getAdget()->getNextHandler() == page))
        m_shown = -1;
    delete page;
    selectPage(before);
}

void DialogWdgC::resetPages()
{
    if (AdgetC* adget = getAdget())
        if (adget->getNextHandler() == getCurrentPage())
            adget->setNextHandler(nullptr);
    setNextHandler(nullptr);
    for (int i = m_count - 1; i >= 0; --i)
    {
        delete m_pages[i];
        m_pages[i] = nullptr;
    }
    m_count = 0;
    m_shown = -1;
}

bool DialogWdgC::focusWidget(const LeafWdgC* widget)
{
    for (int p = 0; p < m_count; ++p)
    {
        std::int16_t index = -1;
        if (m_pages[p] == nullptr || !m_pages[p]->findChildIndex(widget, index))
            continue;
        selectPage(p);
        m_pages[p]->setFocusIndex(index);
        return m_pages[p]->getFocusedChild() == widget;
    }
    return false;
}

bool DialogWdgC::focusAdgetById(std::int16_t id)
{
    PageWdgC* page = getCurrentPage();
    if (page == nullptr)
        return false;
    std::int16_t index = -1;
    if (page->findChildByAdgetId(id, index))
        page->setFocusIndex(index);
    const LeafWdgC* focused = page->getFocusedChild();
    return focused != nullptr && focused->getAdget() != nullptr && focused->getAdget()->getId() == id;
}

void DialogWdgC::setDigitLockAll(bool on)
{
    for (int i = 0; i < m_count; ++i)
        if (m_pages[i] != nullptr)
            m_pages[i]->setDigitLock(on);
}

std::int32_t DialogWdgC::getTitleStyle() const
{
    const DialogAdgC* dialog = getDialogAdget();
    if (dialog != nullptr && dialog->getTitleOverride() != 0)
        return dialog->getTitleOverride();
    return m_titleStyle;
}

void DialogWdgC::scrollTabsLeft()
{
    if (m_firstTab > 0)
        --m_firstTab;
}

void DialogWdgC::scrollTabsRight()
{
    if (m_firstTab < m_count - 3)
        ++m_firstTab;
}

bool DialogWdgC::isOnScrollArrow(const PointT& p) const
{
    const BitmapC* arrows = tabBitmap(TAB_ARROWS);
    if (arrows == nullptr)
        return false;
    const SizeT size = arrows->getSize();
    const RectT rect(PointT(screenWidth() - size.width, 54), size);
    return rect.contains(p);
}

void DialogWdgC::scrollTabsByArrow(const PointT& p)
{
    const BitmapC* arrows = tabBitmap(TAB_ARROWS);
    const std::int32_t width = arrows != nullptr ? arrows->getSize().width : 0;
    const std::int32_t left = screenWidth() - width;
    if (p.x < left + width / 2)
        scrollTabsLeft();
    else
        scrollTabsRight();
}

bool DialogWdgC::showsPageCounter() const
{
    const DialogAdgC* dialog = getDialogAdget();
    return dialog == nullptr || dialog->returnsOne();
}

void DialogWdgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || (event->getType() != UI_EVENT_KEY && event->getType() != UI_EVENT_TOUCH))
    {
        WidgetBaseT<DialogWidgetIC>::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (event->getType() == UI_EVENT_KEY)
    {
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
            handleKey(*key, command);
    }
    else if (command == nullptr)
    {
        if (const TouchEvtC* touch = TouchEvtC::fromEvent(event))
            handleTouchEvent(*touch, command);
    }
    targetCommand(command);
    filterCommand(command);
}

void DialogWdgC::handleKey(const KeyEvtC& key, CommandC*& command)
{
    std::int32_t code = key.getKeyCode();
    if (code >= 1 && code <= 10)
    {
        const int digit = code - 1;
        int number = digit;
        if (!m_digitMode)
        {
            if (code == 1)
            {
                m_digitMode = true;
                setDigitLockAll(true);
                return;
            }
        }
        else
        {
            m_digitMode = false;
            setDigitLockAll(false);
            number = digit == 0 ? 0 : digit + 9;
            code += 35;
        }
        if (command != nullptr || number == 0)
            return;
        for (int p = 0; p < m_count; ++p)
        {
            PageWdgC* page = m_pages[p];
            LeafWdgC* widget = nullptr;
            if (page == nullptr)
                continue;
            if (page->findAutoNumText(number, widget))
            {
                selectPage(p);
                command = new NopCmdC();
                queueEvent(new SleepEvtC(100));
                queueEvent(new KeyEvtC(code, key.getChar()));
                return;
            }
            if (page->selectAutoNumButton(number, widget))
            {
                selectPage(p);
                command = new NopCmdC();
                queueEvent(new SleepEvtC(100));
                queueEvent(new KeyEvtC(KEY_ENTER, char16_t(19)));
                return;
            }
        }
        return;
    }
    if ((code == KEY_PAGE_BACK || code == KEY_PAGE_NEXT) && command == nullptr)
    {
        const std::int16_t before = m_shown;
        if (code == KEY_PAGE_BACK)
            previousPage();
        else
            nextPage();
        if (m_shown != before)
            command = new NopCmdC();
    }
}

void DialogWdgC::handleTouchEvent(const TouchEvtC& touch, CommandC*& command)
{
    PointT p;
    if (!touch.getPoint(p))
        return;
    const RectT row(PointT(0, TAB_ROW_Y), SizeT(screenWidth(), TAB_ROW_HEIGHT));
    if (!row.contains(p))
        return;
    command = new NopCmdC();
    const std::int32_t place = p.x / (screenWidth() / 4);
    const std::int32_t d = m_firstTab + place;
    if ((m_count > 4 && isOnScrollArrow(p)) || d >= m_count)
    {
        scrollTabsByArrow(p);
        return;
    }
    if (d != m_shown)
    {
        selectPage(d);
        if (m_count > 4 && place == 3 && m_firstTab < m_count - 3)
            ++m_firstTab;
    }
}

void DialogWdgC::draw(DisplayContextC* dc, CommandC*& passThrough)
{
    DialogAdgC* dialog = getDialogAdget();
    if (dialog == nullptr || dc == nullptr)
        return;
    if (PageWdgC* page = getCurrentPage())
    {
        page->setBackgroundFlag(dialog->getPageBackground());
        page->draw(dc, passThrough);
    }
    if (uiHasColourDisplay())
        drawFrame(dc);
}

void DialogWdgC::drawFrame(DisplayContextC* dc)
{
    const DialogAdgC* dialog = getDialogAdget();
    if (dc == nullptr || dialog == nullptr || dialog->getFrameless())
        return;
    for (int i = TAB_ONE_PAGE; i <= TAB_INACTIVE_2ACTIVE; ++i)
        if (tabBitmap(i) == nullptr)
            return;
    const std::int32_t oldSelector = dc->setColour(0);
    DisplayColoursT colours;
    colours.c[3] = 55;
    const DisplayColoursT oldColours = dc->setColours(colours);
    // A lone page without a caption would show an empty tab: it shows none.
    if (m_count == 1 && (!dialog->getSinglePageTab() || m_pages[0] == nullptr || m_pages[0]->getCaption().isEmpty()))
    {
        dc->restoreRegion(PointT(0, TAB_ROW_Y), SizeT(screenWidth(), TAB_ROW_HEIGHT));
    }
    else
    {
        std::int32_t b = m_count <= 1 ? 0 : (m_count <= 4 ? m_count - 1 : 3);
        if (const BitmapC* bar = tabBitmap(TAB_BAR))
            dc->drawBitmap(PointT(0, TAB_ROW_Y), bar);
        const std::int32_t f = m_firstTab;
        if (m_count > 4 && f > 0)
            b = f + b < m_count - 1 ? f + b : m_count - 1;
        std::int32_t x = 0;
        for (int place = 0; place < 4; ++place)
        {
            const int i = f + place;
            if (i >= m_count || m_pages[i] == nullptr)
                break;
            int which;
            if (i == m_shown)
                which = m_count == 1 ? TAB_ONE_PAGE
                                     : (i == b ? TAB_ACTIVE_LAST : (i > 0 ? TAB_ACTIVE_2INACTIVE : TAB_ACTIVE_FIRST));
            else if (i == 0)
                which = m_shown == 1 ? TAB_INACTIVE_FIRST_2ACTIVE : TAB_INACTIVE_FIRST;
            else if (i == b)
                which = TAB_INACTIVE_LAST;
            else if (i == m_shown - 1)
                which = TAB_INACTIVE_2ACTIVE;
            else
                which = TAB_INACTIVE_2INACTIVE;
            const BitmapC* tab = tabBitmap(which);
            dc->drawBitmap(PointT(x, TAB_ROW_Y), tab);
            FixStringT caption = m_pages[i]->getCaption();
            if (caption.length() > 7)
                caption.substring(0, 7);
            const std::int32_t selector = dc->setColour(3);
            dc->drawText(PointT(x + 6, 55), caption, dc->getTextExtent8(caption));
            dc->setColour(selector);
            x += tab->getSize().width;
        }
        if (m_count > 4)
        {
            const BitmapC* arrows = tabBitmap(TAB_ARROWS);
            const BitmapC* pick =
                f == 0 ? tabBitmap(TAB_ARROWS_LEFT_END) : (f >= m_count - 3 ? tabBitmap(TAB_ARROWS_RIGHT_END) : arrows);
            if (pick == nullptr)
                pick = arrows;
            if (pick != nullptr && arrows != nullptr)
                dc->drawBitmap(PointT(screenWidth() - arrows->getSize().width, 53), pick);
        }
    }
    dc->setColour(oldSelector);
    dc->setColours(oldColours);
}

DialogWdgMementoIC* DialogWdgC::saveState() const
{
    DialogWdgStateT state;
    state.valid = true;
    state.adgetId = getAdget() != nullptr ? getAdget()->getId() : 1;
    state.pageCount = m_count;
    state.shownPage = m_shown;
    for (int i = 0; i < m_count && i < MAX_PAGES; ++i)
    {
        DialogWdgStateT::PageStateT& entry = state.pages[i];
        const PageWdgC* page = m_pages[i];
        if (page == nullptr)
        {
            entry.present = false;
            entry.focusIndex = -1;
            continue;
        }
        entry.present = true;
        entry.caption = page->getCaptionId();
        entry.focusIndex = page->getFocusIndex();
        const SoftkeysWdgC* bar = page->findSoftkeysWdg();
        entry.softkeyLevel = bar != nullptr ? bar->getLevel() : 0;
    }
    return new DialogWdgMementoC(state);
}

void DialogWdgC::restoreState(const DialogWdgMementoIC& memento)
{
    const auto* saved = dynamic_cast<const DialogWdgMementoC*>(&memento);
    if (saved == nullptr || !saved->isValid())
    {
        selectPage(0);
        return;
    }
    const DialogWdgStateT& state = saved->getState();
    if (state.pageCount != m_count)
        return;
    for (int i = 0; i < m_count; ++i)
    {
        const std::int16_t focus = state.pages[i].focusIndex;
        if (focus < 0 || m_pages[i] == nullptr)
            continue;
        const LeafWdgC* child = m_pages[i]->getChild(focus);
        if (child == nullptr)
            return;
        const int enter = static_cast<std::int8_t>(child->getOrder(LeafWdgC::MODE_ENTER));
        const int arrow = static_cast<std::int8_t>(child->getOrder(LeafWdgC::MODE_ARROW));
        if (enter < 1 || arrow < 1)
            return;
    }
    for (int i = 0; i < m_count; ++i)
    {
        PageWdgC* page = m_pages[i];
        const DialogWdgStateT::PageStateT& entry = state.pages[i];
        // An absent page in a state of the same page count cannot come from
        // this tree; the page is kept rather than leaving a hole.
        if (page == nullptr || !entry.present)
            continue;
        if (entry.caption >= 0)
            page->setCaptionId(entry.caption);
        if (entry.focusIndex >= 0)
            page->setFocusIndex(entry.focusIndex);
        // A level the bar does not have (the layout changed) is refused by
        // the bar and the first level stays.
        if (SoftkeysWdgC* bar = page->findSoftkeysWdg())
            bar->setLevel(entry.softkeyLevel);
    }
    selectPage(state.shownPage);
}

std::int32_t DialogWdgC::getShownPageKind() const
{
    const PageWdgC* page = getCurrentPage();
    return page != nullptr ? page->getType() : -1;
}

bool DialogWdgC::isFocusedChild(const AdgetC& adget) const
{
    const PageWdgC* page = getCurrentPage();
    const LeafWdgC* child = page != nullptr ? page->getFocusedChild() : nullptr;
    return child != nullptr && child->getAdget() == &adget;
}

void DialogWdgC::moveFocus(int order, int steps)
{
    if (PageWdgC* page = getCurrentPage())
        page->moveFocus(order, steps);
}

bool DialogWdgC::focusAdget(const AdgetC& adget)
{
    if (focusAdgetById(adget.getId()))
        return true;
    return focusWidget(dynamic_cast<const LeafWdgC*>(adget.getWidget()));
}

bool DialogWdgC::focusById(std::int16_t adgetId)
{
    return focusAdgetById(adgetId);
}
