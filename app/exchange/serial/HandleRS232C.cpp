/*
 * Scoped save and restore of three device statuses: construction only reads them, setOnline
 * switches two, and destruction overwrites whatever was set in between.
 */
#include "app/exchange/serial/HandleRS232C.h"

#include "app/framework/DevFacade.h"
#include "app/exchange/serial/IdleRefresh.h"
#include "app/services/PendingChanges.h"

namespace
{
const unsigned short RS232_STATUS_ACTIVE = 188;
const unsigned short RS232_STATUS_COMPENSATOR = 173;
const unsigned short RS232_STATUS_DIRECTION = 171;
}

HandleRS232C::HandleRS232C()
    : m_active(devGetStatusOr(RS232_STATUS_ACTIVE, 0)),
      m_compensator(devGetStatusOr(RS232_STATUS_COMPENSATOR, 0)),
      m_direction(devGetStatusOr(RS232_STATUS_DIRECTION, 0))
{
    applyStatusChange(RS232_STATUS_COMPENSATOR, m_compensator);
    suspendIdleRefresh();
}

HandleRS232C::~HandleRS232C()
{
    devSetStatus(RS232_STATUS_ACTIVE, m_active);
    devSetStatus(RS232_STATUS_COMPENSATOR, m_compensator);
    devSetStatus(RS232_STATUS_DIRECTION, m_direction);
    cancelStatusChange(RS232_STATUS_COMPENSATOR);
    resumeIdleRefresh();
}

// The Hz direction is not touched here; it is saved for changes made elsewhere. The compensator
// ignores its saved value: flag 0 writes 1 even if 0 was saved, until the destructor restores it.
void HandleRS232C::setOnline(int flag)
{
    const bool online = flag == 1;
    devSetStatus(RS232_STATUS_ACTIVE, online ? 1 : 0);
    devSetStatus(RS232_STATUS_COMPENSATOR, online ? 0 : 1);
}
