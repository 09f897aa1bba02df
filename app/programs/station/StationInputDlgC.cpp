/*
 * Lets the operator enter a station and records it in the current job. The constructor reads the
 * system values into m_input and keeps a second set as opening values. Cancel and ESC close
 * without recording; accept() decides whether something must be written, readies the job with its
 * corrections, sets the system values and records the station from them. When the job does not
 * take the station, the old system values go back. Two queries on the current job serve accept()
 * and can be called from elsewhere too.
 */
#include "app/programs/station/StationInputDlgC.h"

#include <cstring>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/CurrentJob.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
constexpr unsigned short STATIONINPUT_JOB = 913;
constexpr unsigned short STATIONINPUT_POINT_ID = 912;
constexpr unsigned short STATIONINPUT_CODE = 71;
constexpr unsigned short STATIONINPUT_EASTING = 84;
constexpr unsigned short STATIONINPUT_NORTHING = 85;
constexpr unsigned short STATIONINPUT_HEIGHT = 86;
constexpr unsigned short STATIONINPUT_INSTRUMENT_HEIGHT = 88;
constexpr unsigned short STATIONINPUT_SERIAL = 76;

double stationInputRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // The call gives two numbers; the second is used and the display one dropped. A failed call
    // reads as a missing value.
    if (devGetSysValue(id, VALUE_CURRENT, display, value) != DEV_RC_OK)
        return INVALID_DOUBLE;
    return value;
}

void stationInputReadText(unsigned short id, FixStringT& out)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(id, text) != DEV_RC_OK)
        text[0] = '\0';
    out.assignNarrow(text);
}

void stationInputWriteText(unsigned short id, const FixStringT& text)
{
    char narrow[DEV_SYS_TEXT_SIZE] = {};
    if (!text.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    devSetSysAscii(id, narrow);
}

bool stationInputValid(double value)
{
    // INVALID_DOUBLE works as an upper bound here: it and anything above count as missing, and so
    // does NaN, which compares false.
    return value < INVALID_DOUBLE;
}

// Two values are the same when both are missing or both equal.
bool stationInputSame(double a, double b)
{
    // There is no tolerance: 1.500 against 1.501 is a change, and so is 1.5 against a missing
    // value.
    return (!stationInputValid(a) && !stationInputValid(b)) || a == b;
}

bool stationInputCurrentJob(char (&name)[DEV_SYS_TEXT_SIZE])
{
    // An empty name or a job that cannot be loaded gives false too; use the name only after true.
    return devGetSysAscii(STATIONINPUT_JOB, name) == DEV_RC_OK && name[0] != '\0' && isJobLoadable(name);
}
} // namespace

bool isCurrentJobWithCorrections()
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    if (!stationInputCurrentJob(name))
        return false;
    FSUserIteratorC corrections;
    corrections.setJobName(name);
    corrections.addItemType(FS_ITEM_CORRECTIONS);
    return corrections.start(false) && corrections.getCount() > 0;
}

bool isCurrentStationInJob()
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    char station[DEV_SYS_TEXT_SIZE] = {};
    if (!stationInputCurrentJob(name) || devGetSysAscii(STATIONINPUT_POINT_ID, station) != DEV_RC_OK)
        return false;
    const FSRecordRefT ref = getLastStationRef(name);
    FSStationC record;
    // Compares the point id alone, and only with the last station: if that is B, a current station
    // A counts as not held. Changed coordinates do not show here; accept() finds them by its own
    // comparison.
    return ref.isValid() && record.load(ref) && std::strcmp(record.getPointId(), station) == 0;
}

StationInputDlgC::StationInputDlgC(std::uint8_t programCode, std::uint8_t secondCode)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, 0)
{
    m_input.programCode = programCode;
    m_input.secondCode = secondCode;
    // A distance measured before belongs to the old station.
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    stationInputReadText(STATIONINPUT_POINT_ID, m_input.pointId);
    stationInputReadText(STATIONINPUT_CODE, m_input.code);
    m_input.instrumentHeight = stationInputRead(STATIONINPUT_INSTRUMENT_HEIGHT);
    m_input.easting = stationInputRead(STATIONINPUT_EASTING);
    m_input.northing = stationInputRead(STATIONINPUT_NORTHING);
    m_input.height = stationInputRead(STATIONINPUT_HEIGHT);
    // accept() measures changes against these copies, so they have to be taken before the fields
    // can alter the working values.
    m_input.openingPointId.assign(m_input.pointId);
    m_input.openingCode.assign(m_input.code);
    m_input.openingInstrumentHeight = m_input.instrumentHeight;
    m_input.openingEasting = m_input.easting;
    m_input.openingNorthing = m_input.northing;
    m_input.openingHeight = m_input.height;

    // The fields get addresses in m_input, where accept() reads the input. They share m_command
    // with the softkeys, so the command's target has to tell the two apart.
    m_pointIdField = new PointNoAdgC(701, &m_input.pointId, &m_command);
    m_codeField = new StringAdgC(702, &m_input.code, &m_command);
    m_instrumentHeightField = new DistanceAdgC(703, &m_input.instrumentHeight, &m_command, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(704, &m_input.easting, &m_command, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(705, &m_input.northing, &m_command, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(706, &m_input.height, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SOFTKEY_CANCEL, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_ACCEPT, &m_command);
}

StationInputDlgC::~StationInputDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_instrumentHeightField;
    delete m_codeField;
    delete m_pointIdField;
}

void StationInputDlgC::close(CommandC*& command)
{
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    close->setTarget(this);
    command = close;
}

void StationInputDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // The close has the dialog as target, so filterCommand() below hands it on to the base class.
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
        close(command);
    filterCommand(command);
}

void StationInputDlgC::filterCommand(CommandC*& command)
{
    // A command from a field has another target than the bar and so does not count as accepting.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == SOFTKEY_CANCEL)
    {
        close(command);
    }
    else if (pressed == SOFTKEY_ACCEPT)
    {
        if (accept())
            close(command);
        else
        {
            delete command;
            command = new NopCmdC();
        }
    }
}

bool StationInputDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

// True lets the dialog close: nothing to do, station recorded and committed, or serial 1. False
// keeps it open with the input.
bool StationInputDlgC::accept()
{
    const StationInputT& in = m_input;
    const bool changed = in.pointId.differs(in.openingPointId) || in.code.differs(in.openingCode) ||
                         !stationInputSame(in.instrumentHeight, in.openingInstrumentHeight) ||
                         !stationInputSame(in.easting, in.openingEasting) ||
                         !stationInputSame(in.northing, in.openingNorthing) ||
                         !stationInputSame(in.height, in.openingHeight);
    // Unchanged input is not enough to skip the work: a job without corrections, or whose last
    // station has another id, still needs the records.
    const bool jobHolds = isCurrentJobWithCorrections() && isCurrentStationInJob();
    if (!changed && jobHolds)
        return true;

    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (graphics != nullptr)
        graphics->beginBusyState(21, 2);
    bool result = false;
    // Runs once; the break leads to the common end, so the busy state is ended on that way too.
    do
    {
        // Easting, northing and instrument height decide, not the height. If one of the three is
        // missing, the point id goes unchecked.
        const bool withCoordinates = stationInputValid(in.easting) && stationInputValid(in.northing) &&
                                     stationInputValid(in.instrumentHeight);
        if (withCoordinates && !checkPointIdUsable(in.pointId, false))
        {
            ErrPtnCrdDlgC box;
            box.run();
            break;
        }
        // Preset to 0, which selects the job path below. With 1 no job is readied, the system
        // values are set and accept() succeeds without a record.
        short serial = 0;
        devGetStatus(STATIONINPUT_SERIAL, serial);
        // The job's corrections (a default job made with them) and the
        // station reach the job together or not at all.
        FSWriteTransactionC whole = beginJobAction();
        bool jobReady = false;
        if (serial == 0)
        {
            FSStorageC* storage = FSStorageC::getInstance();
            // With jobs present, corrections are recorded only if the current job has none.
            // Without jobs a default job is opened or made.
            if (storage != nullptr && storage->hasJobs(false))
                jobReady = isCurrentJobWithCorrections() ||
                           recordCorrections(in.programCode, in.secondCode, false, nullptr);
            else
                jobReady = openOrCreateDefaultJob(in.programCode, true);
        }
        bool recorded = false;
        if (changed || !jobHolds)
        {
            // The record reads the station it records from the system
            // values: they are set for it, and go back when the job does
            // not take it, so the station in force stays the job's.
            FixStringT oldId;
            FixStringT oldCode;
            // Read afresh, not taken from the opening values, so a restore returns to what was in
            // force just before the writes.
            stationInputReadText(STATIONINPUT_POINT_ID, oldId);
            stationInputReadText(STATIONINPUT_CODE, oldCode);
            const unsigned short valueIds[] = {STATIONINPUT_EASTING, STATIONINPUT_NORTHING, STATIONINPUT_HEIGHT,
                                               STATIONINPUT_INSTRUMENT_HEIGHT};
            double oldValues[4] = {};
            for (int i = 0; i < 4; ++i)
                oldValues[i] = stationInputRead(valueIds[i]);
            stationInputWriteText(STATIONINPUT_POINT_ID, in.pointId);
            stationInputWriteText(STATIONINPUT_CODE, in.code);
            devSetSysValue(STATIONINPUT_EASTING, in.easting, false);
            devSetSysValue(STATIONINPUT_NORTHING, in.northing, false);
            devSetSysValue(STATIONINPUT_HEIGHT, in.height, false);
            devSetSysValue(STATIONINPUT_INSTRUMENT_HEIGHT, in.instrumentHeight, false);
            // recorded turns true only after the commit, so a failed commit restores the system
            // values just as a failed record does.
            if (jobReady)
                recorded = recordStation(in.programCode, in.secondCode, false, nullptr) && commitJobAction(whole);
            // With serial 1 nothing is recorded either, but there the new values stay.
            if (!recorded && serial == 0)
            {
                stationInputWriteText(STATIONINPUT_POINT_ID, oldId);
                stationInputWriteText(STATIONINPUT_CODE, oldCode);
                for (int i = 0; i < 4; ++i)
                    devSetSysValue(valueIds[i], oldValues[i], false);
            }
        }
        result = recorded || serial == 1;
    } while (false);
    if (graphics != nullptr)
        graphics->endBusyState();
    return result;
}
