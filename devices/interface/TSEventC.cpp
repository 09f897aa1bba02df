/*
 * Gives every accessor a neutral answer, so an event class overrides just those its payload needs
 * and a reader may ask an event of another kind without a cast.
 */
#include "devices/interface/TSEventC.h"

TSEventC::TSEventC(TypeT type) : m_type(type) {}

TSEventC::~TSEventC() = default;

unsigned short TSEventC::GetTimerId() const
{
    return 0;
}

unsigned short TSEventC::GetKeyCode() const
{
    return 0;
}

// Leaves both arguments as they were, so the caller sets them beforehand.
void TSEventC::GetTouchCode(unsigned short&, unsigned short&) const {}

EVENT_TYPE TSEventC::GetMessageCode() const
{
    return EVENT_DEFAULT;
}

SPL_POOL_SELECT TSEventC::GetPoolID() const
{
    return SPL_POOL_NONE;
}

unsigned short TSEventC::GetPoolEntryID() const
{
    return 0;
}

bool TSEventC::CopyCOMString(char*, unsigned, unsigned&) const
{
    return false;
}

uint32_t TSEventC::GetStrLength() const
{
    return 0;
}

bool TSEventC::IsWiredLine() const
{
    return false;
}
