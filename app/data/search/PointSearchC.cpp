/*
 * Puts a point search provider into the shared PointSearchIC slot and, through it, starts a new
 * PtSrchC for each request.
 */
#include "app/data/search/PointSearchC.h"

#include "app/data/search/PtSrchC.h"

PointSearchC* PointSearchC::s_instance = nullptr;

void PointSearchC::installIfEmpty()
{
    if (PointSearchIC::instance() != nullptr)
        return;
    // An instance made earlier is used again.
    if (s_instance == nullptr)
        s_instance = new PointSearchC();
    PointSearchIC::install(s_instance);
}

void PointSearchC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // Clears the slot before the delete so that it does not point to a freed object, and leaves
    // another provider in place.
    if (PointSearchIC::instance() == s_instance)
        PointSearchIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* PointSearchC::createPointSearch(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result,
                                              FSRecordRefT* ref, std::uint8_t programCode, bool checkFlag,
                                              std::uint8_t* entered, std::int16_t startDialog, bool allJobs)
{
    // Start dialog 0: the first form, which reads the entered byte.
    if (startDialog == 0)
        return new PtSrchC(pointId, iterator, result, ref, programCode, checkFlag, entered, allJobs);
    // Any other value is passed on as the dialog to start with.
    return new PtSrchC(pointId, iterator, result, ref, programCode, checkFlag, startDialog, allJobs, entered);
}
