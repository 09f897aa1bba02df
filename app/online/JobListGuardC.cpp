/*
 * Rebuilds the job list and sets status 188 to 1; a guard made while it is already 1 leaves it at
 * 1.
 */
#include "app/online/JobListGuardC.h"

#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
const unsigned short JOB_GUARD_STATUS_ACTIVE = 188;
}

JobListGuardC::JobListGuardC() : m_active(devGetStatusOr(JOB_GUARD_STATUS_ACTIVE, 0))
{
    rebuildSerialJobList();
    devSetStatus(JOB_GUARD_STATUS_ACTIVE, 1);
}

JobListGuardC::~JobListGuardC()
{
    devSetStatus(JOB_GUARD_STATUS_ACTIVE, m_active);
}
