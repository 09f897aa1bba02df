/*
 * Supplies the field programs to the rest of the application through the FieldProgramsIC slot, so
 * that callers need only the interface and not the program classes. installIfEmpty puts the single
 * instance into the slot and destroyInstance takes it out again. The create methods build a new
 * program or dialog and keep no pointer to it, while the remaining methods run a box to its end,
 * test an application's type, or pass settings and check tie calls on to free functions.
 */
#include "app/programs/FieldProgramsC.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/ProApplC.h"

#include "app/programs/survey/CheckTieApplC.h"

#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFSStsDlgC.h"

#include "app/programs/iproad/RodApplC.h"
#include "app/programs/reference/plane/RefPlaneApplC.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/construction/ConstructionApplC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/station/FreeStationApplC.h"

#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipEdmSettingsT.h"
#include "app/programs/height/HipNotActiveDlgC.h"
#include "app/programs/height/HipRodSettingsT.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/station/BacksightCheckApplC.h"

#include "app/programs/survey/CheckTie.h"
#include "app/programs/survey/TacApplC.h"
#include "app/programs/survey/TacQuickDlgC.h"

#include "app/programs/survey/StakeOutApplC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/survey/MlnApplC.h"

#include "app/programs/height/O3dApplC.h"

// Kept apart from the slot, so that destroyInstance can tell its own provider from one that
// somebody else installed.
FieldProgramsC* FieldProgramsC::s_instance = nullptr;

// A provider already in the slot stays there, and then no instance is made. An instance left from
// an earlier call is reused rather than built twice.
void FieldProgramsC::installIfEmpty()
{
    if (FieldProgramsIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new FieldProgramsC();
    FieldProgramsIC::install(s_instance);
}

void FieldProgramsC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied before the delete, or it would keep pointing at freed memory. Another
    // provider in the slot is left alone.
    if (FieldProgramsIC::instance() == s_instance)
        FieldProgramsIC::install(nullptr);
    delete s_instance;
    // Back to null, so a second call does nothing and a later installIfEmpty can build a new
    // instance.
    s_instance = nullptr;
}

ApplicationC* FieldProgramsC::createSurveyAppl(std::int16_t dialogBase, std::int32_t flag)
{
    // Any nonzero flag counts as set: 1 and 2 both give true.
    return new TacApplC(dialogBase, flag != 0);
}

bool FieldProgramsC::isSurveyApplication(const ApplicationC* application) const
{
    // True for TacApplC and for classes derived from it; a null application gives false.
    return dynamic_cast<const TacApplC*>(application) != nullptr;
}

DialogAdgC* FieldProgramsC::createQuickSurveyDialog(ApplicationC& survey)
{
    return new TacQuickDlgC(&survey);
}

ApplicationC* FieldProgramsC::createDataManagerAppl(std::int32_t startPage)
{
    // None for a start page whose first dialog nothing provides yet, so the
    // caller shows its "not available" box or starts nothing.
    auto* manager = new DamApplC(static_cast<std::int16_t>(startPage));
    // The manager must exist before it can tell whether its start page can be shown, so it is
    // built first and asked afterwards.
    if (!manager->prepareStart())
    {
        // Deleted here because the caller gets only null and could not free it.
        delete manager;
        return nullptr;
    }
    return manager;
}

void FieldProgramsC::runStorageStatusBox(double usageRatio, std::int32_t lowerBound)
{
    // The box lives on the stack, so it exists only until run returns; nothing may hold on to it
    // afterwards.
    DamFSStsDlgC box(usageRatio, lowerBound);
    box.run();
}

void FieldProgramsC::storeHiddenPointRodSettings(double spacing, double rod, double tolerance)
{
    // All three values are set before the write, so they are stored together and a caller cannot
    // change just one of them through this method.
    HipRodSettingsT settings;
    settings.prismSpacing = spacing;
    settings.rodLength = rod;
    settings.tolerance = tolerance;
    writeRodSettings(settings);
}

void FieldProgramsC::storeRodMeasurementSettings()
{
    // Takes no values from the caller: what the device has set at the moment of the call is read
    // into the local and then stored.
    HipEdmSettingsT settings;
    readDeviceEdmSettings(settings);
    writeHipEdmSettings(settings);
}

bool FieldProgramsC::runHiddenPointNotActiveBox()
{
    HipNotActiveDlgC box;
    box.run();
    // True whatever happened in the box; the result does not tell how the user left it.
    return true;
}

// The leading :: in the body picks the free function of the same name. Without it the name would
// find this method again, which would call itself without end.
void FieldProgramsC::storeCheckTiePoint(std::uint8_t programCode)
{
    ::storeCheckTiePoint(programCode);
}

// Needs the leading :: for the same reason as storeCheckTiePoint.
void FieldProgramsC::clearCheckTiePoints()
{
    ::clearCheckTiePoints();
}

ApplicationC* FieldProgramsC::createCheckTieAppl(std::uint8_t programCode)
{
    return new CheckTieApplC(programCode);
}

// Like the creators below, this returns a new object at each call: two calls give two separate
// programs, and disposing of them is up to whoever receives them.
ApplicationC* FieldProgramsC::createStakeOutAppl()
{
    return new StakeOutApplC();
}

ApplicationC* FieldProgramsC::createTieDistanceAppl()
{
    return new MlnApplC();
}

ApplicationC* FieldProgramsC::createAreaAppl()
{
    return new AreaC();
}

ApplicationC* FieldProgramsC::createProjectionAppl()
{
    return new ProApplC();
}

ApplicationC* FieldProgramsC::createCogoAppl()
{
    return new COGOApplC();
}

ApplicationC* FieldProgramsC::createFreeStationAppl()
{
    return new FreeStationApplC();
}

ApplicationC* FieldProgramsC::createIpRoadAppl()
{
    return new RodApplC();
}

ApplicationC* FieldProgramsC::createRoad3DAppl()
{
    return new Road3DApplC();
}

ApplicationC* FieldProgramsC::createRefPlaneAppl()
{
    return new RefPlaneApplC();
}

ApplicationC* FieldProgramsC::createRoadAppl()
{
    return new RoadApplC();
}

ApplicationC* FieldProgramsC::createRefLineAppl(std::int32_t kind)
{
    // The kind goes on unchecked; 0 and 1 are the values the interface describes.
    return new RefLineApplC(kind);
}

ApplicationC* FieldProgramsC::createConstructionAppl()
{
    return new ConstructionApplC();
}

ApplicationC* FieldProgramsC::createSetsOfAnglesAppl()
{
    return new SoaApplC();
}

ApplicationC* FieldProgramsC::createBacksightCheckAppl()
{
    return new BacksightCheckApplC();
}

// The program code is unnamed because it is not used: every code gives the same program. The
// parameter has to stay for the override to match the interface.
ApplicationC* FieldProgramsC::createOffsetAppl(std::uint8_t)
{
    return new O3dApplC();
}

// The offsets program (the function-key menu's offsets item).
ApplicationC* FieldProgramsC::createSecondOffsetAppl()
{
    return new ChineseOffsetMeasureApplC();
}

ApplicationC* FieldProgramsC::createHeightTransferAppl(std::int32_t clearDistance, std::int32_t startMode)
{
    // Both numbers are passed on in the order received; they have the same type, so the compiler
    // would not notice a swap.
    return new HgtApplC(clearDistance, startMode);
}

ApplicationC* FieldProgramsC::createRemoteHeightAppl()
{
    return new RehApplC();
}

ApplicationC* FieldProgramsC::createHiddenPointAppl(std::int32_t startFlag)
{
    return new HiddenPointApplC(startFlag);
}

ApplicationC* FieldProgramsC::createSecondTraverseAppl()
{
    return new TrvApplC();
}
