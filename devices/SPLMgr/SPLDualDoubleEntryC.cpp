/*
 * Picks one of two numbers by the same relation test for reads and writes, so writing one leaves
 * the other alone.
 */
#include "devices/SPLMgr/SPLDualDoubleEntryC.h"

short SPLDualDoubleEntryC::getValue(double& system, VALUE_RELATION relation)
{
    system = relation == VALUE_LAST_MEASUREMENT ? m_measured : m_current;
    return DEV_RC_OK;
}

short SPLDualDoubleEntryC::setValue(double system, VALUE_RELATION relation)
{
    (relation == VALUE_LAST_MEASUREMENT ? m_measured : m_current) = system;
    return DEV_RC_OK;
}
