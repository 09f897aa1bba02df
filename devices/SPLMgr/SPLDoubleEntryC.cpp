/*
 * Keeps one number in memory and ignores the relation in both directions.
 */
#include "devices/SPLMgr/SPLDoubleEntryC.h"

short SPLDoubleEntryC::getValue(double& system, VALUE_RELATION)
{
    system = m_value;
    return DEV_RC_OK;
}

short SPLDoubleEntryC::setValue(double system, VALUE_RELATION)
{
    m_value = system;
    return DEV_RC_OK;
}
