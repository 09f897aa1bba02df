/*
 * Lets the operator set station id and instrument height directly in the data record before
 * targets are measured. Activation prepares the record, once from scratch for a new run and
 * otherwise with only the job reloaded. Commands from the two fields are used up in onCommand,
 * which marks the results as changed, while softkey commands are given a dialog value and passed
 * on. The guard flag keeps activation from being entered again or closed halfway.
 */
#include "app/programs/station/FstSetupDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/programs/station/FreeStationDataT.h"

namespace
{
constexpr unsigned short FSTSETUP_INSTRUMENT_HEIGHT = 88;
} // namespace

FstSetupDlgC::FstSetupDlgC(FreeStationDataT& data, bool newRun)
    : LiteCodingDlgC(DIALOG_ID, 40, false), m_data(data), m_guard(false), m_newRun(newRun),
      m_prototype(static_cast<std::uint16_t>(DIALOG_ID), 10), m_exitCommand(), m_commitCommand(CMD_KIND_USER, 0)
{
    // Exit is an application command, which onCommand lets through untouched.
    m_exitCommand.setOperation(nullptr, APPL_OP_END);
    m_exitCommand.setTarget(this);
    m_job = new StringAdgC(3731, &m_data.jobName, nullptr);
    // Station and height share one commit command; onCommand tells them apart by the target.
    m_station = new PointNoAdgC(STATION_FIELD, &m_data.solution.stationId, &m_commitCommand);
    m_station->addOptions(1);
    m_height = new DistanceAdgC(HEIGHT_FIELD, &m_data.solution.instrumentHeight, &m_commitCommand, 0,
                                INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_prototype);
    m_softkeys->addSoftkey(SOFTKEY_EXIT, &m_exitCommand);
    m_softkeys->addSoftkey(SOFTKEY_TARGETS, &m_prototype);
}

FstSetupDlgC::~FstSetupDlgC()
{
    hide();
    delete m_softkeys;
    delete m_height;
    delete m_station;
    delete m_job;
}

void FstSetupDlgC::activate()
{
    // The refresh below may lead back here or to deactivate; the guard makes both do nothing until
    // activation is done.
    if (m_guard)
        return;
    m_guard = true;
    LiteCodingDlgC::refresh();
    if (m_newRun)
    {
        // Only a new run starts from an empty record: coming back here from
        // the target dialog or from a menu keeps the measured targets.
        m_newRun = false;
        resetFreeStationData(m_data);
        loadStationFromInstrument(m_data);
    }
    // Comes after the reset, which would otherwise empty the job name again.
    loadCurrentJob(m_data);
    m_guard = false;
}

void FstSetupDlgC::deactivate()
{
    if (!m_guard)
        LiteCodingDlgC::close();
}

void FstSetupDlgC::onCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() == CMD_KIND_APPL)
        return;
    if (command->getKind() == CMD_KIND_USER && command->getTarget() == m_station)
    {
        // Results computed with the old station id no longer fit the record.
        m_data.resultsChanged = 1;
        delete command;
        // An empty command takes the place of the used one, so the caller still gets a valid
        // pointer.
        command = new NopCmdC();
        return;
    }
    if (command->getKind() == CMD_KIND_USER && command->getTarget() == m_height)
    {
        m_data.resultsChanged = 1;
        // The new height also goes to the instrument at once, not only to the record.
        devSetSysValue(FSTSETUP_INSTRUMENT_HEIGHT, m_data.solution.instrumentHeight, false);
        delete command;
        command = new NopCmdC();
        return;
    }
    if (command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        // The cast relies on the kind checked above. The command is changed in place, not
        // replaced, so nothing is deleted here.
        auto* leave = static_cast<UserDlgCmdC*>(command);
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            leave->setDialogValue(4);
        }
        else
        {
            // Faces left in places no counted target holds are stale; the
            // counted targets were measured in this run and stay.
            if (m_data.targetCount == 0)
                m_data.targetSet.clearMeasurements();
            leave->setDialogValue(10);
        }
        // With the dialog as target the command no longer matches the softkey branch if it comes
        // through here again.
        leave->setTarget(this);
        return;
    }
    LiteCodingDlgC::onCommand(command);
}

bool FstSetupDlgC::isValid() const
{
    return LiteCodingDlgC::isValid() && getKind() == KIND && m_job->isUsable() && m_station->isUsable() &&
           m_height->isUsable() && isFreeStationDataValid(m_data);
}
