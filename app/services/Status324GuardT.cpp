#include "app/services/Status324GuardT.h"

#include "app/framework/DevFacade.h"

namespace
{
const unsigned short GUARD_STATUS_324 = 324;
} // namespace

Status324GuardT::Status324GuardT() : m_previous(1), m_changed(false)
{
}

void Status324GuardT::start()
{
    short value = 1;
    if (devGetStatus(GUARD_STATUS_324, value) != 0)
    {
        m_previous = 1;
        return;
    }
    m_previous = value;
    if (value != 1)
    {
        devSetStatus(GUARD_STATUS_324, 1);
        m_changed = true;
    }
}

void Status324GuardT::end()
{
    if (!m_changed)
        return;
    devSetStatus(GUARD_STATUS_324, m_previous);
    m_changed = false;
}
