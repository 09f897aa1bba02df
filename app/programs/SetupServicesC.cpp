/*
 * Creates a new application or dialog on each request, reached through the provider slot of
 * SetupServicesIC. The slot is filled only when vacant and emptied only while it holds this
 * instance, so another provider stays in place. Both tolerance requests can answer null, which a
 * caller has to expect.
 */
#include "app/programs/SetupServicesC.h"

#include "app/programs/station/SetOrientationApplC.h"

#include "app/data/search/JseApplC.h"
#include "app/framework/TraverseTolerancesIC.h"
#include "app/programs/station/FreeStationApplC.h"
#include "app/programs/station/FstSetToleranceDlgC.h"
#include "app/programs/station/SetStationApplC.h"
#include "app/programs/station/TolUGApplC.h"

SetupServicesC* SetupServicesC::s_instance = nullptr;

void SetupServicesC::installIfEmpty()
{
    if (SetupServicesIC::instance() != nullptr)
        return;
    // An instance can exist although the slot is empty; it is installed again instead of a second
    // one being created.
    if (s_instance == nullptr)
        s_instance = new SetupServicesC();
    SetupServicesIC::install(s_instance);
}

void SetupServicesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied before the delete, so it does not keep a pointer to a deleted provider.
    if (SetupServicesIC::instance() == s_instance)
        SetupServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* SetupServicesC::createJobSelectionAppl(std::uint8_t programCode)
{
    return new JseApplC(programCode);
}

ApplicationC* SetupServicesC::createSetOrientationAppl(std::uint8_t programCode, bool /*setup*/)
{
    return new SetOrientationApplC(programCode);
}

ApplicationC* SetupServicesC::createSetStationAppl(std::uint8_t programCode)
{
    return new SetStationApplC(programCode);
}

ApplicationC* SetupServicesC::createToleranceAppl(std::uint8_t programCode)
{
    // The tolerance sets belong to the traverse: without it, not available.
    if (TraverseTolerancesIC::instance() == nullptr)
        return nullptr;
    return new TolUGApplC(programCode);
}

DialogAdgC* SetupServicesC::createFreeStationToleranceDialog(ApplicationC& station)
{
    auto* freeStation = dynamic_cast<FreeStationApplC*>(&station);
    if (freeStation == nullptr)
        return nullptr;
    return new FstSetToleranceDlgC(freeStation->getData());
}
