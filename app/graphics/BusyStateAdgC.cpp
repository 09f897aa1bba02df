#include "app/graphics/BusyStateAdgC.h"

#include "app/framework/DisplayContextIC.h"
#include "app/framework/RegistryC.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

BusyStateAdgC::BusyStateAdgC(std::int16_t id)
    : LeafAdgC(KIND, id, 0, nullptr, 0), m_state(STATE_IDLE), m_ownWidget(nullptr), m_started(false)
{
}

BusyStateAdgC::~BusyStateAdgC()
{
    if (m_state == STATE_SHOWN && m_started)
        if (BusyAnimationT* animation = BusyAnimationT::getExisting())
            animation->stop();
    if (m_ownWidget != nullptr)
    {
        LeafWdgC* widget = m_ownWidget;
        m_ownWidget = nullptr;
        delete widget;
    }
    setWidget(nullptr);
}

bool BusyStateAdgC::isUsable() const
{
    return LeafAdgC::isUsable() && getKind() == KIND;
}

void BusyStateAdgC::show()
{
    m_state = STATE_SHOWN;
    if (getWidget() == nullptr)
    {
        m_ownWidget = WidgetFactoryC::getInstance()->createStandaloneWidget(getId());
        if (m_ownWidget != nullptr && getWidget() == nullptr)
            setWidget(m_ownWidget);
    }
    auto* widget = dynamic_cast<LeafWdgC*>(getWidget());
    if (widget == nullptr)
    {
        RegistryC::getInstance()->remove(this);
        return;
    }
    auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
    if (dc != nullptr)
    {
        if (!m_started)
            BusyAnimationT::getInstance()->start();
        m_started = true;
        DisplayLockC lock;
        CommandC* passThrough = nullptr;
        widget->draw(dc, passThrough);
        dc->flush();
    }
    RegistryC::getInstance()->remove(this);
}
