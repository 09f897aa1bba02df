#include "app/graphics/StatusIconGuardT.h"

#include "app/graphics/TessmarkStatusManagerC.h"

StatusIconGuardT::StatusIconGuardT(STATUS_ICON_TYPE type, bool barWide)
    : m_type(type), m_changed(0), m_barWide(barWide ? 1 : 0)
{
    StatusIconManagerC* manager = TessmarkStatusManagerC::getExisting();
    if (manager == nullptr)
        return;
    if (barWide)
    {
        if (!manager->isTouchOff())
        {
            manager->setTouchOff(true);
            m_changed = 1;
        }
    }
    else if (manager->setIconMode(type, 2) == 1)
    {
        m_changed = 1;
    }
}

StatusIconGuardT::~StatusIconGuardT()
{
    StatusIconManagerC* manager = TessmarkStatusManagerC::getExisting();
    if (m_changed == 0 || manager == nullptr)
        return;
    if (m_barWide != 0)
        manager->setTouchOff(false);
    else
        manager->setIconMode(m_type, 1);
}

StatusIconsSaveT& hideStatusIcons(StatusIconsSaveT& save, bool perIcon)
{
    for (StatusIconGuardT*& g : save.guards)
        g = nullptr;
    if (perIcon)
    {
        static const STATUS_ICON_TYPE TYPES[] = {1, 2, 3, 4, 6, 7, 8};
        for (STATUS_ICON_TYPE type : TYPES)
            save.guards[type - 1] = new StatusIconGuardT(type, false);
    }
    else
    {
        save.guards[0] = new StatusIconGuardT(0, true);
    }
    return save;
}

void restoreStatusIcons(StatusIconsSaveT& save)
{
    for (StatusIconGuardT*& g : save.guards)
    {
        delete g;
        g = nullptr;
    }
}
