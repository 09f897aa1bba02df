/*
 * Runs the height transfer around one model that its dialogs share and change. The first start
 * reads the station into that model and opens the target dialog; a later start takes over the
 * result of a point search, if one is pending. The result dialog calls setComputedHeight, which
 * opens the choice dialog when the station already has a height and otherwise calls
 * setStationHeight at once. Dialogs move on by returning the commands made here, so control passes
 * through the command reference and not through direct calls between dialogs.
 */
#include "app/programs/height/HgtApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ConfirmSetDlgC.h"
#include "app/programs/height/HgtExistDlgC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/programs/height/HgtWarning4DlgC.h"
#include "app/programs/height/HgtWarning5DlgC.h"
#include "app/programs/height/HgtWarning6DlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"

namespace
{
constexpr TMC_MEASURE_PRG HGTAPPL_DISTANCE_END = TMC_MEASURE_PRG(3);
constexpr unsigned short HGTAPPL_STATION_ID = 912;
constexpr unsigned short HGTAPPL_STATION_HEIGHT = 86;
constexpr unsigned short HGTAPPL_INSTRUMENT_HEIGHT = 88;

// Only a return of 1 counts as a valid reading. Everything else becomes INVALID_DOUBLE, so callers
// need no check but isValidDouble.
double hgtApplValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}

// The constructor writes 0.0 and setStationHeight writes 1.0 as its last step, so a run that is
// abandoned or fails leaves 0.0 behind.
void hgtApplDone(double value)
{
    devSetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, nullptr, value, SPL_UNIT_NUMBER, 0, false);
}
} // namespace

// The distance call is made here whatever clearDistance says; the flag only decides whether the
// destructor repeats it. The start mode is stored after the model's reset so that the reset cannot
// overwrite it.
HgtApplC::HgtApplC(std::int32_t clearDistance, std::int32_t startMode)
    : m_saved(nullptr), m_clearDistance(clearDistance != 0 ? 1 : 0), m_started(false)
{
    devMeasDist(HGTAPPL_DISTANCE_END, true);
    m_model.reset();
    m_model.m_startMode = startMode;
    hgtApplDone(0.0);
    ensureJobOpen(PROGRAM_CODE);
}

HgtApplC::~HgtApplC()
{
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        // The saved dialog may also be on the dialog stack. It is skipped here and deleted once
        // after the loop, since deleting it in both places would free it twice.
        if (top != m_saved)
            delete top;
    }
    delete m_saved;
    m_saved = nullptr;
    if (m_clearDistance != 0)
        devMeasDist(HGTAPPL_DISTANCE_END, true);
}

void HgtApplC::readStation()
{
    char id[DEV_SYS_TEXT_SIZE] = {};
    // On failure the id is forced to empty, so a partly filled buffer never reaches the model.
    if (devGetSysAscii(HGTAPPL_STATION_ID, id) != 0)
        id[0] = '\0';
    m_model.m_stationId.assignNarrow(id);
    m_model.m_result.stationId.assignNarrow(id);
    m_model.m_stationEasting = hgtApplValue(84);
    m_model.m_stationNorthing = hgtApplValue(85);
    m_model.m_stationHeight = hgtApplValue(HGTAPPL_STATION_HEIGHT);
}

// Can run more than once: m_started separates the first call, which sets up the station and the
// target dialog, from a return after another application ran on top.
bool HgtApplC::start()
{
    if (!m_started)
    {
        m_started = true;
        readStation();
        m_model.m_result.instrumentHeight = hgtApplValue(HGTAPPL_INSTRUMENT_HEIGHT);
        if (m_model.isStationUsable())
        {
            recordStationIfNeeded(PROGRAM_CODE, 0, nullptr);
            // Read again so that the model holds the station values as they stand after the
            // recording. The instrument height above is not part of this second reading.
            readStation();
        }
        m_model.m_nextTarget = 1;
        delete m_saved;
        m_saved = new HgtTargetDlgC(*this);
    }
    else if (m_model.m_searchPending != 0)
    {
        // Cleared before the result is used, so one search is taken over only once.
        m_model.m_searchPending = 0;
        if (m_saved != nullptr && m_saved->getId() == HgtTargetDlgC::DIALOG_ID)
            takeSearchedPoint();
        else
        {
            // No target dialog is waiting for the point, so the result is fetched all the same and
            // dropped.
            FixStringT ignored;
            m_model.m_lookup.takeResult(&ignored);
        }
    }
    return startWithParked(m_saved);
}

bool HgtApplC::stop()
{
    return stopAndPark(m_saved, FNC_DIALOG);
}

// The next handler acts first, and filterCommand then sees whatever command it left.
void HgtApplC::handleEvent(EventC* event, CommandC*& command)
{
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    filterCommand(command);
}

// Nothing is freed here: a caller that already holds a command must delete it before storing the
// new one.
CommandC* HgtApplC::makeEndCommand()
{
    auto* end = new ApplCmdC();
    end->setOperation(this, APPL_OP_END);
    end->setTarget(this);
    return end;
}

// The dialog must not be null, because its id is read at once to number the command.
CommandC* HgtApplC::makeReplaceCommand(DialogAdgC* dialog)
{
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(dialog->getId()));
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(this);
    return replace;
}

// Works in stages: the id from the lookup, the data from the point record, the check for a usable
// point, and then selectOrAddTarget, whose answer decides which box appears.
void HgtApplC::takeSearchedPoint()
{
    HeightTransferModelC& m = m_model;
    FixStringT id;
    m.m_lookup.takeResult(&id);
    m.m_coordSource.clear();
    m.m_targetTime = TimeStampT();
    const FSRecordRefT ref = m.m_lookup.readFoundPoint();
    // Without a valid record reference the target's id and coordinates stay as they were.
    if (ref.key < 0 || ref.type == 0)
        return;
    char pointId[64] = {};
    char code[64] = {};
    double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
    TimeStampT time;
    std::int32_t source = 0;
    if (readPointRecord(ref, pointId, &e, &n, &h, &time, code, &source, false))
    {
        id.assignNarrow(pointId);
        m.m_targetTime = time;
        getCoordSourceText(source, m.m_coordSource);
    }
    // The old target is wiped before the check, so a rejected point cannot leave the previous
    // target's numbers on show.
    m.m_targetId.clear();
    m.m_targetEasting = m.m_targetNorthing = m.m_targetHeight = INVALID_DOUBLE;
    // Only an id and a height are required; easting and northing may stay invalid.
    if (id.isEmpty() || !isValidDouble(h))
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    switch (m.selectOrAddTarget(id, e, n, h))
    {
    case HeightTransferModelC::SELECT_STATION:
    {
        HgtWarning6DlgC box;
        box.run();
        break;
    }
    case HeightTransferModelC::SELECT_LIST_FULL:
    {
        HgtWarning5DlgC box;
        box.run();
        break;
    }
    case HeightTransferModelC::SELECT_MEASURED:
    {
        ConfirmSetDlgC box;
        // A return of 1 confirms measuring this target again, and only the current face is
        // cleared. Any other answer drops the target so that another can be chosen.
        if (box.run() == 1)
        {
            m.clearCurrentFace();
        }
        else
        {
            m.m_nextTarget = 1;
            m.clearCurrentTarget();
        }
        break;
    }
    // A target already in the list keeps the code it has; only a new one takes the code read from
    // the record.
    default:
        if (m.m_existingTarget == 0)
            m.currentRecord().point.setCode(code);
        break;
    }
}

void HgtApplC::setComputedHeight(CommandC*& command)
{
    // The no-op command is put in place first, so each early return leaves a valid command behind.
    // Deleting a null command is harmless.
    delete command;
    command = new NopCmdC();
    if (!isValidDouble(m_model.m_result.height))
    {
        // No height was computed: there is nothing to set.
        devBeepAlarm();
        return;
    }
    if (isValidDouble(hgtApplValue(HGTAPPL_STATION_HEIGHT)))
    {
        // The choice between the heights comes after the results are in the
        // job: they are the computation's whatever is chosen (keep too).
        if (!m_model.storeAll())
        {
            // Never the height without its records.
            IntMemoryFullDlgC box;
            box.run();
            return;
        }
        delete command;
        command = makeReplaceCommand(new HgtExistDlgC(*this));
        return;
    }
    // No choice: the results and the station record in one transaction.
    if (setStationHeight(m_model.m_result.height, true))
    {
        delete command;
        command = makeEndCommand();
    }
}

bool HgtApplC::setStationHeight(double height, bool withResults)
{
    char oldId[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(HGTAPPL_STATION_ID, oldId) != 0)
        oldId[0] = '\0';
    const double oldHeight = devGetSysValueOr(HGTAPPL_STATION_HEIGHT, INVALID_DOUBLE);
    bool written = false;
    // Separates a failure of the station writer, which has shown its own box, from a failed store
    // or commit, which has not. The user thus gets one memory box, not two.
    bool boxShown = false;
    {
        // The results (with withResults) and the station record reach the
        // job together or not at all; a rollback marks the results to be
        // stored again.
        FSWriteTransactionC whole = beginJobAction();
        // Without withResults nothing is stored here, as the caller has done it already. If
        // storing fails, the station record is not attempted.
        written = !withResults || m_model.storeAll();
        if (written)
        {
            // The station's writer shows the memory box itself.
            written = m_model.writeStationHeight(height);
            boxShown = !written;
        }
        written = written && whole.commit();
    }
    if (!written)
    {
        // The station record reads the values it records: they go back.
        devSetSysAscii(HGTAPPL_STATION_ID, oldId);
        devSetSysValue(HGTAPPL_STATION_HEIGHT, oldHeight, false);
        if (!boxShown)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
        return false;
    }
    if (m_model.m_startMode == START_FUNCTION_MENU)
    {
        HgtWarning4DlgC box;
        box.run();
    }
    hgtApplDone(1.0);
    return true;
}
