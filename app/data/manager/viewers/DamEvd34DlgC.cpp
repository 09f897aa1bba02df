/*
 * Shows one measurement and lets the user delete or edit it. fill copies the record into the lines
 * and decides from the program id and sub id which title applies, whether coordinates appear and
 * which sign the target height gets. filterCommand catches the two softkeys before the base sees
 * them and passes the command on by reference, so the delete and edit methods decide what becomes
 * of it. Only measurements of program 107 are deleted; for other programs a box says that nothing
 * was.
 */
#include "app/data/manager/viewers/DamEvd34DlgC.h"

#include <iterator>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEditMeasDlgC.h"
#include "app/data/manager/viewers/DamRecordDelete.h"
#include "app/framework/DlgCmdC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "platform/CoreTypes.h"

namespace
{
const std::uint8_t DAMEVD34_SURVEY_APP = 107;        // 'k'
const std::uint8_t DAMEVD34_FREE_STATION_APP = 105;  // 'i'
const std::uint8_t DAMEVD34_HEIGHT_TRANSFER_APP = 123;
// Programs that store the target height with the sign of a height below the
// point ('t', 'u', 'W').
const std::uint8_t DAMEVD34_NEGATED_HEIGHT_APPS[] = {116, 117, 87};

// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD34_LINES[] = {
    {7289, DamEvd3XDlgC::LINE_TITLE, 0, DamEvd34DlgC::TEXT_TITLE},
    {7290, DamEvd3XDlgC::LINE_POINT_NO, 0, DamEvd34DlgC::TEXT_POINT_ID},
    {7291, DamEvd3XDlgC::LINE_ANGLE, 21, DamEvd34DlgC::VALUE_HZ},
    {7292, DamEvd3XDlgC::LINE_ANGLE, 22, DamEvd34DlgC::VALUE_V},
    {7293, DamEvd3XDlgC::LINE_DISTANCE, 0, DamEvd34DlgC::VALUE_TARGET_HEIGHT},
    {7294, DamEvd3XDlgC::LINE_DISTANCE, 0, DamEvd34DlgC::VALUE_SLOPE_DISTANCE},
    {7295, DamEvd3XDlgC::LINE_DISTANCE, 0, DamEvd34DlgC::VALUE_HORIZONTAL_DISTANCE},
    {7296, DamEvd3XDlgC::LINE_DISTANCE, 0, DamEvd34DlgC::VALUE_HEIGHT_DIFFERENCE},
    {7297, DamEvd3XDlgC::LINE_COORDINATE, 0, DamEvd34DlgC::VALUE_EASTING},
    {7298, DamEvd3XDlgC::LINE_COORDINATE, 0, DamEvd34DlgC::VALUE_NORTHING},
    {7299, DamEvd3XDlgC::LINE_COORDINATE, 0, DamEvd34DlgC::VALUE_HEIGHT},
    {7301, DamEvd3XDlgC::LINE_TEXT, 0, DamEvd34DlgC::TEXT_EDM_TARGET},
    {7302, DamEvd3XDlgC::LINE_TEXT, 0, DamEvd34DlgC::TEXT_EDM_MODE},
    {7303, DamEvd3XDlgC::LINE_TEXT, 0, DamEvd34DlgC::TEXT_PRISM},
    {7304, DamEvd3XDlgC::LINE_TEXT, 0, DamEvd34DlgC::TEXT_CONSTANT},
};
} // namespace

DamEvd34DlgC::DamEvd34DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD34_LINES, static_cast<int>(std::size(DAMEVD34_LINES)),
                 MEASUREMENT_TITLE, SOFTKEY_DELETE, SOFTKEY_EDIT)
{}

// Sub id 5 gives the computed title without coordinates, 6 the computed title with them, and other
// values the measurement title with them. Programs 105 and 123 then override everything but sub id
// 5: program 105 with sub id 6 ends up with the measurement title and no coordinates.
void DamEvd34DlgC::fill(FSMeasurementC& record)
{
    const std::uint8_t subId = record.getAppSubId();
    const std::uint8_t appId = record.getAppId();
    lineText(TEXT_TITLE).loadText(subId == 5 || subId == 6 ? COMPUTED_TITLE : MEASUREMENT_TITLE);
    bool coordinates = subId != 5;
    if (coordinates && (appId == DAMEVD34_FREE_STATION_APP || appId == DAMEVD34_HEIGHT_TRANSFER_APP))
    {
        lineText(TEXT_TITLE).loadText(MEASUREMENT_TITLE);
        coordinates = false;
    }
    // The three values are written in either case, or the coordinates of the record shown before
    // would remain.
    lineValue(VALUE_EASTING) = coordinates ? record.getEasting() : INVALID_DOUBLE;
    lineValue(VALUE_NORTHING) = coordinates ? record.getNorthing() : INVALID_DOUBLE;
    lineValue(VALUE_HEIGHT) = coordinates ? record.getHeight() : INVALID_DOUBLE;
    lineText(TEXT_POINT_ID).format("%s", record.getPointId());
    lineValue(VALUE_HZ) = record.getHz();
    lineValue(VALUE_V) = record.getV();
    lineValue(VALUE_TARGET_HEIGHT) = record.getTargetHeight();
    lineValue(VALUE_SLOPE_DISTANCE) = record.getSlopeDistance();
    lineValue(VALUE_HORIZONTAL_DISTANCE) = record.getHorizontalDistance();
    lineValue(VALUE_HEIGHT_DIFFERENCE) = record.getHeightDifference();
    getEdmModeText(lineText(TEXT_EDM_MODE), record.getEdmType());
    getEdmTargetText(lineText(TEXT_EDM_TARGET), record.getEdmType());
    getPrismTypeText(lineText(TEXT_PRISM), record.getReflectorKind());
    const double constant = record.getReflectorConstant();
    // Scaled by 1000 and printed with its sign: 0.0344 shows as "+34.4" and -0.0175 as "-17.5".
    if (constant != INVALID_DOUBLE)
        lineText(TEXT_CONSTANT).format("%+3.1f", constant * 1000.0);
    else
        lineText(TEXT_CONSTANT).clear();
    // Changes the shown value only, not the record: program 116 with a stored -1.5 shows 1.5. An
    // unset height is skipped because its negative would no longer equal INVALID_DOUBLE and would
    // pass for a real height.
    if (subId == 0)
        for (std::uint8_t negated : DAMEVD34_NEGATED_HEIGHT_APPS)
            if (appId == negated && lineValue(VALUE_TARGET_HEIGHT) != INVALID_DOUBLE)
                lineValue(VALUE_TARGET_HEIGHT) = -lineValue(VALUE_TARGET_HEIGHT);
}

void DamEvd34DlgC::filterCommand(CommandC*& command)
{
    // Commands from other sources, and softkeys other than these two, go on to the base.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == &getSoftkeys())
    {
        const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
        if (pressed == SOFTKEY_DELETE)
        {
            deleteMeasurement(command);
            return;
        }
        if (pressed == SOFTKEY_EDIT)
        {
            editMeasurement(command);
            return;
        }
    }
    DamViewerT::filterCommand(command);
}

// Loads the record before asking, so the user is never asked about a measurement that cannot be
// read. Refusing, or a failed deletion, drops the command and leaves the viewer as it is; the
// other ways through end in damShowAfterDelete.
void DamEvd34DlgC::deleteMeasurement(CommandC*& command)
{
    DamApplC* application = getApplication();
    if (application == nullptr)
        return;
    FSRecordRefT ref;
    application->getRecordList().getCurrentRef(ref);
    FSMeasurementC record;
    if (!record.load(ref))
        return;
    if (!damConfirmDelete())
    {
        damDropCommand(command);
        return;
    }
    bool goOn = true;
    if (record.getAppId() == DAMEVD34_SURVEY_APP)
    {
        // The rows must be collected before the deletion, while the measurement is still stored;
        // carryOnAfterDelete takes them afterwards, and its result decides how damShowAfterDelete
        // goes on.
        const std::vector<FSRecordRefT> rows = damRowsOfMeasurement(record);
        application->prepareDelete();
        if (deleteMeasurementWithCode(record) != 0)
        {
            // Nothing deleted: said so, and the record stays shown.
            IntMemoryFullDlgC box;
            box.run();
            damDropCommand(command);
            return;
        }
        DamDataDeletedDlgC deleted;
        deleted.run();
        goOn = application->carryOnAfterDelete(rows);
    }
    else
    {
        // goOn keeps its initial true here, since no row has gone.
        DamDataNotDeletedDlgC notDeleted;
        notDeleted.run();
    }
    damShowAfterDelete(*application, goOn, command);
}

// The softkey's command is given up before the reference is pointed at the new one. The
// application executes that command, which puts the edit dialog in this viewer's place.
void DamEvd34DlgC::editMeasurement(CommandC*& command)
{
    DamApplC::discardCommand(command);
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEditMeasDlgC(*getApplication()), DLG_OP_REPLACE);
    replace->setExecutor(getApplication());
    command = replace;
}
