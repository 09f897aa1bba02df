/*
 * Copies the three job names into the object's own buffers and checks them together.
 */
#include "app/programs/station/AppJobAdapterC.h"

short AppJobAdapterC::setName(const char* text)
{
    stationtext::copyStationText(m_name, text);
    return 0;
}

void AppJobAdapterC::setSecondName(const char* text)
{
    stationtext::copyStationText(m_secondName, text);
}

void AppJobAdapterC::setThirdName(const char* text)
{
    stationtext::copyStationText(m_thirdName, text);
}

// One failing name is enough to refuse the job; the base's check runs first.
bool AppJobAdapterC::hasValidNames() const
{
    return JobIC::hasValidNames() && stationtext::isShortText(m_secondName) &&
           stationtext::isShortText(m_thirdName);
}
