/*
 * Takes the base point by angles while the telescope moves. Each measurement event without a
 * command leads to refresh(), which reads the system values again and derives the target height
 * from the base offset and the height difference. Accepting runs acceptBase(), which gives the
 * base to RehApplC and rewrites the stored reference measurement, and then opens the remote dialog
 * in mode 1. ESC and the back key return to RehRefPtDlg2C. The reflector hold lasts from
 * activate() to deactivate().
 */
#include "app/programs/height/RehBasePtDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/programs/height/RemoteHeightCalcC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr TMC_MEASURE_PRG REHBASE_DISTANCE_END = TMC_MEASURE_PRG(0);
constexpr unsigned short REHBASE_JOB_NAME = 913;
} // namespace

// The fields point straight at the members, so refresh() only has to write the members. The fields
// get no command; the two softkeys share m_command, whose value is the dialog id by which
// filterCommand() knows it.
RehBasePtDlgC::RehBasePtDlgC(RehApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_baseOffset(INVALID_DOUBLE), m_baseHeightDifference(INVALID_DOUBLE), m_horizontal(INVALID_DOUBLE),
      m_targetHeight(INVALID_DOUBLE), m_slope(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_coordinates{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}
{
    m_referenceField = new PointNoAdgC(5241, &m_referenceId, nullptr);
    m_horizontalField = new DistanceAdgC(5243, &m_horizontal, nullptr, 0, INVALID_DOUBLE);
    m_targetHeightField = new DistanceAdgC(5244, &m_targetHeight, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(5245, &m_slope, nullptr, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(5246, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(5242, &m_v, nullptr, 22);
    m_eastingField = new CoordinateAdgC(5248, &m_coordinates[0], nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(5249, &m_coordinates[1], nullptr, 0, INVALID_DOUBLE);
    m_heightField = new CoordinateAdgC(5247, &m_coordinates[2], nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_BACK, &m_command);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_command);
    // The base is taken by angles: no distance may run.
    devMeasDist(REHBASE_DISTANCE_END, true);
}

RehBasePtDlgC::~RehBasePtDlgC()
{
    // The dialog is hidden while its fields still exist; they are then deleted in the reverse
    // order of their creation.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_vField;
    delete m_hzField;
    delete m_slopeField;
    delete m_targetHeightField;
    delete m_horizontalField;
    delete m_referenceField;
}

bool RehBasePtDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable();
}

void RehBasePtDlgC::activate()
{
    // The hold comes before the reads below, so that these already see the held reflector height.
    m_hold.hold();
    m_referenceId = m_app.getReferenceId();
    m_baseOffset = m_app.getBaseOffset();
    // refresh() leaves this member alone when there is no valid distance, so a difference from an
    // earlier activation has to be cleared here.
    m_baseHeightDifference = INVALID_DOUBLE;
    // Taken once from the last measurement and not in refresh(), so it stays the same while the
    // telescope turns.
    m_horizontal =
        RehReflectorHoldC::distanceValid() ? RehReflectorHoldC::read(32, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    refresh();
    UserDialogAdgC::activate();
}

void RehBasePtDlgC::deactivate()
{
    m_hold.release();
    UserDialogAdgC::deactivate();
}

void RehBasePtDlgC::refresh()
{
    m_v = RehReflectorHoldC::read(22, VALUE_CURRENT);
    m_hz = RehReflectorHoldC::read(21, VALUE_CURRENT);
    // Without a valid distance the angles are still shown, but everything that depends on the
    // distance turns invalid.
    if (!RehReflectorHoldC::distanceValid())
    {
        m_slope = m_targetHeight = INVALID_DOUBLE;
        m_coordinates[0] = m_coordinates[1] = m_coordinates[2] = INVALID_DOUBLE;
        return;
    }
    m_slope = RehReflectorHoldC::read(31, VALUE_CURRENT);
    // The ids run on from 81: index 0 is the easting (81), 1 the northing (82) and 2 the height
    // (83).
    for (int i = 0; i < 3; ++i)
        m_coordinates[i] = RehReflectorHoldC::read(static_cast<unsigned short>(81 + i), VALUE_CURRENT);
    m_baseHeightDifference = RehReflectorHoldC::read(33, VALUE_CURRENT);
    m_targetHeight = RemoteHeightCalcC::referenceTargetHeight(m_baseOffset, m_baseHeightDifference);
}

void RehBasePtDlgC::acceptBase()
{
    // The application gets the base before any storage work, so an early return below leaves only
    // the stored record unchanged.
    m_app.setBaseHeightDifference(m_baseHeightDifference);
    m_app.setBase(m_coordinates[0], m_coordinates[1], m_coordinates[2]);
    BusyStateAdgC busy(BUSY_ADGET);
    busy.show();
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(REHBASE_JOB_NAME, job) != 0)
        return;
    char pattern[64] = {};
    m_referenceId.toNarrow(pattern, sizeof pattern);
    FSMeasurementIteratorC records;
    // The reference id serves as the search pattern in the current job; with no match there is no
    // record to rewrite.
    if (!records.openWithPatternFrom(job, pattern, true) || records.getCount() < 1)
        return;
    FSRecordRefT ref;
    records.getCurrentRef(ref);
    FSMeasurementC measurement;
    if (!measurement.load(ref))
        return;
    // The reference's height above the base, in place of its reflector's.
    measurement.setTargetHeight(m_targetHeight);
    measurement.updateStored(job, 1);
}

void RehBasePtDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        if (command == nullptr)
            refresh();
        break;
    case MEASURING_KEY:
        // fromEvent() gives null for other events and is not tested here, so this case relies on
        // MEASURING_KEY standing for key events alone.
        if (KeyEvtC::fromEvent(event)->getKeyCode() == KEY_ESC)
            command = m_app.makeReplaceCommand(new RehRefPtDlg2C(m_app));
        break;
    case MEASURING_TRIGGER_1:
    case MEASURING_TRIGGER_2:
        // No distance here: the base is taken by its angles.
        command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RehBasePtDlgC::filterCommand(CommandC*& command)
{
    // Kind and value must both match; other commands go on to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target tells which control sent the command, so it is read before the command is
    // deleted.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_BACK)
        {
            command = m_app.makeReplaceCommand(new RehRefPtDlg2C(m_app));
        }
        else if (m_softkeys->getPressedSoftkey() == KEY_ACCEPT)
        {
            // The base is handed over before the remote dialog is built, so the application
            // already holds it by then.
            acceptBase();
            command = m_app.makeReplaceCommand(new RehRemPtDlgC(m_app, 1));
        }
    }
    // A NopCmdC marks the input as handled; on null, RehApplC::handleEvent() would go on to offer
    // the key to onKey().
    if (command == nullptr)
        command = new NopCmdC();
}
