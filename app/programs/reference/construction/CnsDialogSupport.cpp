/*
 * Gives the construction dialogs their common moves: testing the job and the point id, recording,
 * searching for a point, and leaving for another step. The search and step functions delete the
 * command they are handed and put a new one in its place, so the pointer passed must be null or an
 * owned object. The event handler sorts measurements and trigger keys and passes them to the
 * derived dialog's virtual functions.
 */
#include "app/programs/reference/construction/CnsDialogSupport.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/JobRecording.h"
#include "app/services/PointRecords.h"
#include "platform/CoreTypes.h"

namespace
{
// Its label names the settings when they are not available.
constexpr TEXT_ID CNS_EDM_NAME = 9633;
constexpr std::int32_t CNS_SEARCH_KIND = 2;
constexpr unsigned short CNS_JOB_TEXT = 913;
} // namespace

bool cnsIsJobUsable()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A text that cannot be read counts as no usable job; the buffer is judged only after a zero
    // return.
    if (devGetSysAscii(CNS_JOB_TEXT, job) != 0)
        return false;
    return InitDlgC::isJobUsable(job);
}

bool cnsCheckIdOrWarn(const FixStringT& id)
{
    if (isConstructionPointIdUsable(id))
        return true;
    devBeepAlarm();
    CnsInvalidDataEnteredDlgC box;
    box.run();
    return false;
}

void cnsRecordMeasurement(FixStringT& id)
{
    recordMeasurement(ConstructionDataT::PROGRAM_CODE, 0, false, id, nullptr, true, true);
}

CommandC* cnsStartEdmSettings()
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    return startOrNotAvailable(
        settings != nullptr ? settings->createEdmSetupAppl(ConstructionDataT::PROGRAM_CODE, 0) : nullptr, CNS_EDM_NAME);
}

void cnsStoreReflectorHeight(ConstructionDataT& data)
{
    // A nonzero answer invalidates the height, so the dialog does not go on with a value the
    // instrument did not take.
    if (devSetSysValue(87, data.reflectorHeight, false) != 0)
        data.reflectorHeight = INVALID_DOUBLE;
}

void cnsStartPointSearch(ConstructionDataT& data, CommandC*& command, const FixStringT& pattern)
{
    delete command;
    command = new ApplCmdC(0);
    data.lookup.startSearch(command, pattern, ConstructionDataT::PROGRAM_CODE, true, CNS_SEARCH_KIND, false, false);
}

void cnsStartPointList(ConstructionDataT& data, CommandC*& command)
{
    FixStringT all;
    all.assignNarrow("*");
    cnsStartPointSearch(data, command, all);
}

bool cnsTakeFoundPoint(ConstructionDataT& data, FixStringT& id, double& easting, double& northing, double& height)
{
    FixStringT found;
    data.lookup.takeResult(&found);
    const FSRecordRefT ref = data.lookup.readFoundPoint();
    char narrow[ConstructionDataT::STATION_ID_SIZE] = {};
    // Read into locals first, so that a failed read leaves the caller's id and coordinates as they
    // were. True means the record was read; a coordinate may still be invalid, so callers have to
    // test it.
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    if (!ref.isValid() || !readPointRecord(ref, narrow, &e, &n, &h, nullptr, nullptr, nullptr, false))
        return false;
    id.assignNarrow(narrow);
    easting = e;
    northing = n;
    height = h;
    return true;
}

void cnsAnswerStep(DialogAdgC* dialog, CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, 0);
    command->setTarget(dialog);
}

void cnsToStep(ConstructionDataT& data, DialogAdgC* dialog, CommandC*& command, std::int32_t step)
{
    setConstructionStep(data, step);
    cnsAnswerStep(dialog, command);
}

void CnsMeasuringDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // The answer to a measurement goes up as it is.
        if (command == nullptr)
        {
            refreshAfterMeasurement();
            command = new NopCmdC();
        }
        return;
    case MEASURING_TRIGGER_2:
        measure();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        // Set before the call, since measureAndRecord() may delete this command and put a step's
        // command in its place.
        command = new NopCmdC();
        measureAndRecord(command);
        break;
    default:
        break;
    }
    // Both triggers and unhandled kinds end here; a measurement event has already returned.
    measuringFinish(*this, what, command);
}
