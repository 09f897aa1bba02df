#include "app/graphics/GraphicsServicesC.h"

#include "app/framework/ApplicationC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UiServices.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/graphics/StatusBitmaps.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"
#include "app/graphics/TessmarkStatusManagerC.h"
#include "app/graphics/TimeStateWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace
{
// True when this pass of the main loop draws and hands over a dialog
// (the same test as the main object's display refresh).
bool dialogWillFlush()
{
    QuillIC* main = QuillIC::instance();
    ApplicationC* top = main != nullptr ? main->getTopApplication() : nullptr;
    DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
    return dialog != nullptr && dynamic_cast<DialogWdgC*>(dialog->getWidget()) != nullptr;
}
} // namespace

GraphicsServicesC* GraphicsServicesC::s_instance = nullptr;

GraphicsServicesC* GraphicsServicesC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new GraphicsServicesC();
    return s_instance;
}

void GraphicsServicesC::installIfEmpty()
{
    if (GraphicsServicesIC::instance() == nullptr)
        GraphicsServicesIC::install(getInstance());
    // Dialogs build their widget trees through the factory's slot.
    if (WidgetFactoryIC::instance() == nullptr)
        WidgetFactoryC::getInstance();
}

void GraphicsServicesC::destroyInstance()
{
    if (s_instance != nullptr && GraphicsServicesIC::instance() == s_instance)
        GraphicsServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
    // Normally gone with the main object's shut-down; here after a run that
    // never got that far.
    BusyAnimationT::deleteInstance();
    TessmarkStatusManagerC::deleteInstance();
    TessmarkQuickCodeStateC::deleteInstance();
    BitmapStoreC::destroyInstance();
    WidgetFactoryC::destroyInstance();
    DisplayContextC::destroyInstance();
}

DisplayContextC* GraphicsServicesC::displayContext()
{
    if (DisplayContextIC* installed = DisplayContextIC::instance())
        return dynamic_cast<DisplayContextC*>(installed);
    return DisplayContextC::getInstance();
}

GraphicsServicesC::~GraphicsServicesC()
{
    endAllBusyStates();
}

bool GraphicsServicesC::drawDialog(DialogAdgC& dialog)
{
    auto* widget = dynamic_cast<DialogWdgC*>(dialog.getWidget());
    if (widget == nullptr)
        return false;
    DisplayContextC* dc = displayContext();
    if (dc == nullptr)
        return false;
    DisplayLockC lock;
    CommandC* passThrough = nullptr;
    widget->draw(dc, passThrough);
    // A command that drawing answers is not acted on.
    delete passThrough;
    dc->flush();
    return true;
}

void GraphicsServicesC::setUserFlag()
{
    if (DisplayContextC* dc = displayContext())
        dc->setUserFlag();
}

void GraphicsServicesC::setScreenOverlay(std::int32_t picture)
{
    TimeStateWdgC::setScreenOverlay(picture);
}

void GraphicsServicesC::startStatusBar()
{
    TessmarkStatusManagerC::getInstance();
}

void GraphicsServicesC::drawStatusIcons()
{
    TessmarkStatusManagerC* bar = TessmarkStatusManagerC::getInstance();
    DisplayContextC* dc = displayContext();
    if (bar == nullptr || dc == nullptr)
        return;
    DisplayLockC lock;
    CommandC* passThrough = nullptr;
    bar->drawIcons(dc, passThrough, false);
    delete passThrough;
    // Without an open dialog nothing else hands this frame over.
    if (!dialogWillFlush())
        dc->flush();
}

void GraphicsServicesC::handleStatusBarTouch(const PointT& point)
{
    TessmarkStatusManagerC* bar = TessmarkStatusManagerC::getInstance();
    if (bar == nullptr)
        return;
    TouchEvtC event(point);
    CommandC* command = nullptr;
    bar->handleTouch(&event, command);
    // The answer only says that the tap was taken; its event is queued.
    delete command;
}

void GraphicsServicesC::deleteStatusBar()
{
    TessmarkStatusManagerC::deleteInstance();
    TessmarkQuickCodeStateC::deleteInstance();
}

void GraphicsServicesC::loadStatusBitmaps()
{
    DisplayContextC* dc = displayContext();
    registerStatusBitmaps(dc != nullptr ? dc->getCharSize().height : 0);
}

void GraphicsServicesC::releaseBitmaps()
{
    BitmapStoreC::getInstance()->clear();
}

void GraphicsServicesC::createBusyAnimation()
{
    // The animation's thread paints into the display context; it must be there.
    displayContext();
    BusyAnimationT::getInstance();
}

void GraphicsServicesC::deleteBusyAnimation()
{
    // A busy state still open would stop an animation that is gone.
    endAllBusyStates();
    BusyAnimationT::deleteInstance();
}

void GraphicsServicesC::beginBusyState(std::int16_t id, std::int32_t state)
{
    displayContext();
    auto* busy = new BusyStateAdgC(id);
    m_busyStates.push_back(busy);
    if (state == BusyStateAdgC::STATE_SHOWN)
        busy->show();
}

void GraphicsServicesC::endBusyState()
{
    if (m_busyStates.empty())
        return;
    BusyStateAdgC* busy = m_busyStates.back();
    m_busyStates.pop_back();
    delete busy;
}

void GraphicsServicesC::endAllBusyStates()
{
    while (!m_busyStates.empty())
        endBusyState();
}
