/*
 * Provides the application's common services by passing most calls on to free functions and
 * keeping the start-up tilt state itself. installIfEmpty() puts one instance into the framework's
 * slot, and destroyInstance() takes it out again; s_instance remembers which object is ours.
 */
#include "app/services/CommonServicesC.h"

#include "app/framework/DevFacade.h"

#include "app/services/CodeListManagerC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/SharedToken.h"

CommonServicesC* CommonServicesC::s_instance = nullptr;

void CommonServicesC::installIfEmpty()
{
    // A provider already in the slot stays, and s_instance stays null, so destroyInstance() will
    // not touch that provider.
    if (CommonServicesIC::instance() != nullptr)
        return;
    s_instance = new CommonServicesC();
    CommonServicesIC::install(s_instance);
}

void CommonServicesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied before the delete so that it never points at a freed object. A provider
    // installed by someone else in the meantime is left there.
    if (CommonServicesIC::instance() == s_instance)
        CommonServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
    releaseSharedToken();
}

bool CommonServicesC::checkCompensatorInRange(bool ask)
{
    // The leading :: picks the free function; without it the member of the same name would call
    // itself without end. The same holds for the other calls written this way.
    return ::checkCompensatorInRange(ask) != 0;
}

void CommonServicesC::clearReflectorHeightInRl(bool clear)
{
    ::clearReflectorHeightInRl(clear);
}

void CommonServicesC::matchPrismTypeToEdmMode()
{
    fitPrismTypeToEdmMode();
}

void CommonServicesC::setUserPrismConstant(double value, std::int32_t option)
{
    ::setUserPrismConstant(value, option != 0);
}

void CommonServicesC::syncPrismConstant()
{
    ::syncPrismConstant();
}

void CommonServicesC::restorePointIdFromJob()
{
    ::restorePointIdFromJob();
}

// Does nothing: a pool change is not passed on from here.
void CommonServicesC::reportPoolChangeToRemote(std::uint16_t)
{
}

bool CommonServicesC::isSharedTokenHeld()
{
    return getSharedToken() != nullptr;
}

void CommonServicesC::readTiltState()
{
    m_tiltState.read();
}

void CommonServicesC::destroyCodeListManager()
{
    CodeListManagerC::destroyInstance();
}

bool CommonServicesC::runDistanceMeasurement(std::uint8_t programCode)
{
    return ::runDistanceMeasurement(programCode) != 0;
}

void CommonServicesC::findNextFreePointId(char (&buffer)[18], std::int32_t mode, std::int32_t checkMode)
{
    ::findNextFreePointId(buffer, mode, checkMode != 0);
}
