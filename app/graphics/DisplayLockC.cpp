#include "app/graphics/DisplayLockC.h"

#include "platform/CriticalSectionC.h"

namespace
{
plat::CriticalSectionC& section()
{
    static plat::CriticalSectionC s_section;
    return s_section;
}
} // namespace

DisplayLockC::DisplayLockC()
{
    section().enter();
}

DisplayLockC::~DisplayLockC()
{
    section().leave();
}

bool DisplayLockC::isHeldByCurrentThread()
{
    return section().isOwnedByCurrentThread();
}
