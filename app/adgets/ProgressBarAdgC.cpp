#include "app/adgets/ProgressBarAdgC.h"

#include "app/graphics/LeafWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

ProgressBarAdgC::ProgressBarAdgC(std::int16_t id, const float* progress, std::int32_t runningMode)
    : LeafAdgC(KIND, id, MAX_TEXT, nullptr, 0), m_progress(progress), m_runningMode(runningMode),
      m_ownWidget(nullptr)
{
}

ProgressBarAdgC::~ProgressBarAdgC()
{
    LeafWdgC* own = m_ownWidget;
    m_ownWidget = nullptr;
    if (own != nullptr)
    {
        delete own;
    }
    else if (auto* widget = dynamic_cast<LeafWdgC*>(getWidget()))
    {
        // A bar on a dialog page belongs to its page: it only forgets this
        // adget, so neither deletes the other twice.
        if (widget->getAdget() == this)
            widget->setAdget(nullptr);
        if (widget->getNextHandler() == this)
            widget->setNextHandler(nullptr);
    }
    setWidget(nullptr);
}

bool ProgressBarAdgC::isUsable() const
{
    return LeafAdgC::isUsable() && getKind() == KIND;
}

bool ProgressBarAdgC::createStandaloneWidget()
{
    if (getWidget() != nullptr)
        return true;
    LeafWdgC* widget = WidgetFactoryC::getInstance()->createStandaloneWidget(getId());
    if (widget == nullptr)
        return false;
    if (widget->getAdget() != this)
    {
        // The layout names another adget: not this bar's widget.
        delete widget;
        return false;
    }
    m_ownWidget = widget;
    setWidget(widget);
    return true;
}
