/*
 * Answers reads with a constant chosen by the current prism type; writes only replace the stored
 * value, which reads return under types 0 and 8 alone.
 */
#include "devices/SPLMgr/SPLPrismConstantEntryC.h"

#include "devices/SPLMgr/StatusPoolIC.h"

short SPLPrismConstantEntryC::getValue(double& system, VALUE_RELATION)
{
    StatusPoolIC* pool = StatusPoolIC::instance();
    short type = 0;
    if (pool == nullptr || pool->getStatus(130, type) != DEV_RC_OK)
        return DEV_RC_OUT_OF_RANGE;
    switch (type)
    {
    case 0:
    case 8:
        system = m_value;
        break;
    case 1:
        system = -0.0344;
        break;
    case 2:
        system = -0.0169;
        break;
    case 3:
        system = -0.0113;
        break;
    case 7:
        system = -0.0044;
        break;
    // A type without a case of its own reads as 0.0 and still reports success.
    default:
        system = 0.0;
        break;
    }
    return DEV_RC_OK;
}

short SPLPrismConstantEntryC::setValue(double system, VALUE_RELATION)
{
    m_value = system;
    return DEV_RC_OK;
}
