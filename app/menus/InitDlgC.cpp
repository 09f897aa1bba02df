/*
 * Runs the set-up panel shown before a program starts: it judges whether job, station, orientation
 * and tolerances are set and lets the user change them. refreshStates compares the device's
 * current values with the job's newest records and fills the set marks, from which the texts and
 * m_flags follow. Commands reach filterCommand, which sends a line or its softkey to one of the
 * openers and the start to startProgram. The start first stores what is still unset, inside write
 * transactions, and then lets the start command go on. confirmSetup, called with the program,
 * takes over from there and replaces the panel by the program's next dialog.
 */
#include "app/menus/InitDlgC.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "app/framework/ApplicationC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SetupServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/CurrentJob.h"
#include "app/services/InfoDefStatDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTolItemIteratorC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
const unsigned short INITDLG_TEXT_JOB = 913;
const unsigned short INITDLG_TEXT_STATION = 912;
const unsigned short INITDLG_TEXT_BACKSIGHT = 72;
const unsigned short INITDLG_VALUE_EASTING = 84;
const unsigned short INITDLG_VALUE_NORTHING = 85;
const unsigned short INITDLG_VALUE_HEIGHT = 86;
const unsigned short INITDLG_VALUE_INSTRUMENT_HEIGHT = 88;
const unsigned short INITDLG_VALUE_ORIENTATION = 426;
const unsigned short INITDLG_STATUS_FACE = 121;
const unsigned short INITDLG_STATUS_TO_SERIAL = 76;
// Half widths of the comparisons, both counted from the current value. The coordinate band also
// serves the heights.
const double INITDLG_COORDINATE_BAND = 5e-05;
const double INITDLG_AZIMUTH_BAND = 2e-05;
const double INITDLG_PI = 3.14159265358979;
const double INITDLG_TWO_PI = 6.28318530717958;
const std::uint8_t INITDLG_ORIENTATION_SUB_ID = 5;
const TEXT_ID INITDLG_JOB_NAME = 2421;
const TEXT_ID INITDLG_STATION_NAME = 2422;
const TEXT_ID INITDLG_ORIENTATION_NAME = 2423;
const TEXT_ID INITDLG_TOLERANCE_NAME = 2425;
// A tolerance record with this name counts as current without a comparison with a stored set.
const char* const INITDLG_UPLOADED = "Uploaded";

// An 8-bit system text of at most 16 characters; false when unreadable.
bool initDlgText(unsigned short id, char (&out)[DEV_SYS_TEXT_SIZE])
{
    std::memset(out, 0, sizeof out);
    if (devGetSysAscii(id, out) != 0)
        return false;
    // The text is used with strcmp and assignNarrow, so it must end with a zero even if the device
    // filled the whole buffer.
    out[sizeof out - 1] = 0;
    return true;
}

// Hands on the system value and drops the display value. When the device cannot be read, value
// stays as the caller set it.
bool initDlgValue(unsigned short id, double& value)
{
    double display = 0.0;
    double system = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_CURRENT, display, system) != 0)
        return false;
    value = system;
    return true;
}

// Strictly inside the band around the current value.
bool initDlgWithin(double stored, double current)
{
    // With a current value of 100.0, a stored 100.00004 is inside and 100.00006 is outside.
    return stored > current - INITDLG_COORDINATE_BAND && stored < current + INITDLG_COORDINATE_BAND;
}

bool initDlgFixedText(unsigned short id, FixStringT& out)
{
    char text[DEV_SYS_TEXT_SIZE];
    // On a failed read, out keeps its earlier text.
    if (!initDlgText(id, text))
        return false;
    out.assignNarrow(text);
    return true;
}

// The newest record of the type in the job, loaded into item.
bool initDlgLoadNewest(const char* jobName, std::uint8_t type, FSItemC& item)
{
    FSUserIteratorC records;
    records.setJobName(jobName);
    records.addItemType(type);
    // The sort by record id puts the newest record first, and that is where the search stands
    // after start.
    records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!records.start(false) || records.getCount() <= 0)
        return false;
    FSRecordRefT ref;
    records.getCurrentRef(ref);
    return ref.isValid() && item.load(ref);
}

// The newest tolerance record of a usable job against the stored set it
// names.
bool initDlgTolerancesMatch(const char* jobName)
{
    FSTolTraverseC record;
    if (!initDlgLoadNewest(jobName, FS_ITEM_TOLERANCE_SET, record))
        return false;
    if (std::strcmp(record.getName(), INITDLG_UPLOADED) == 0)
        return true;
    // Without a name there is no stored set to look up, so the tolerances count as not set.
    if (record.getName()[0] == 0)
        return false;
    FSTolItemIteratorC sets;
    // The stored sets are in a job of their own, not in the job being judged.
    sets.setJobName(FS_TOLERANCE_JOB);
    if (!sets.startWithPattern(record.getName()) || sets.getCount() <= 0)
        return false;
    // The last stored version of the set: back from the first, wrapping.
    sets.setWrapAround(true);
    sets.previous();
    FSRecordRefT ref;
    sets.getCurrentRef(ref);
    FSTolTraverseC stored;
    if (!ref.isValid() || !stored.load(ref))
        return false;
    // All three differences must hold, and one equal to its limit still passes in exact
    // arithmetic. The first limit is ten times tighter: a difference of 0.00005 fails there but
    // passes for the second and third.
    return std::fabs(stored.getFirstTolerance() - record.getFirstTolerance()) <= 1e-05 &&
           std::fabs(stored.getSecondTolerance() - record.getSecondTolerance()) <= 0.0001 &&
           std::fabs(stored.getThirdTolerance() - record.getThirdTolerance()) <= 0.0001;
}
} // namespace

// Gives the name the device holds; whether that job can be used is for isJobUsable to tell.
bool getCurrentJobName(FixStringT& out)
{
    return initDlgFixedText(INITDLG_TEXT_JOB, out);
}

bool getBacksightPointId(FixStringT& out)
{
    return initDlgFixedText(INITDLG_TEXT_BACKSIGHT, out);
}

// The line adgets and softkeys for job, station, orientation and tolerances share the member
// m_lineCommand, so dispatchLine tells them apart by their ids and not by the command. The start
// line and start softkey carry the caller's command instead.
InitDlgC::InitDlgC(std::int16_t dialogId, const FixStringT* title, std::int16_t startSoftkey, CommandC* startCommand,
                   std::uint8_t programCode)
    : UserDialogAdgC(dialogId),
      m_lineCommand(0),
      m_title(TITLE, title),
      m_jobStateField(2402, &m_jobState, nullptr),
      m_stationStateField(2403, &m_stationState, nullptr),
      m_orientationStateField(2404, &m_orientationState, nullptr),
      m_jobNameField(2405, &m_jobName, nullptr),
      m_stationField(2406, &m_stationId, nullptr),
      m_backsightField(2407, &m_backsightId, nullptr),
      m_toleranceStateField(2408, &m_toleranceState, nullptr),
      m_softkeys(SOFTKEY_BAR),
      m_jobLine(JOB_LINE, &m_lineCommand),
      m_stationLine(STATION_LINE, &m_lineCommand),
      m_orientationLine(ORIENTATION_LINE, &m_lineCommand),
      m_startLine(START_LINE, startCommand),
      m_toleranceLine(TOLERANCE_LINE, &m_lineCommand),
      m_flags(0),
      m_programCode(programCode),
      m_startSoftkey(startSoftkey),
      m_startCommand(startCommand),
      m_jobSet(0),
      m_stationSet(0),
      m_orientationSet(0),
      m_tolerancesSet(0)
{
    for (std::int16_t id : {JOB_SOFTKEY, STATION_SOFTKEY, ORIENTATION_SOFTKEY, NOTHING_SOFTKEY, TOLERANCE_SOFTKEY})
        m_softkeys.addSoftkey(id, &m_lineCommand);
    m_softkeys.addSoftkey(startSoftkey, startCommand);
    short toSerial = 0;
    // Only a successful read of 0 means that records go to the job; a failed read leaves the flag
    // clear.
    if (devGetStatus(INITDLG_STATUS_TO_SERIAL, toSerial) == 0 && toSerial == 0)
        m_flags |= FLAG_TO_JOB;
    // The four marks are still 0 here, so the texts say "not set" until refreshStates has judged
    // the job.
    setStateTexts();
}

InitDlgC::~InitDlgC()
{
    // The widgets point at the member adgets: they go first (a panel still
    // shown is deleted so at a power-off).
    hide();
}

const FixStringT& InitDlgC::getStateText(int line) const
{
    switch (line)
    {
    case 0:
        return m_jobState;
    case 1:
        return m_stationState;
    case 2:
        return m_orientationState;
    default:
        return m_toleranceState;
    }
}

bool InitDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys.isUsable() && m_jobStateField.isUsable() &&
           m_stationStateField.isUsable() && m_orientationStateField.isUsable();
}

void InitDlgC::activate()
{
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    // The states are judged before the base class activates, so the fields' texts are current by
    // then.
    refreshStates();
    UserDialogAdgC::activate();
}

bool InitDlgC::isJobUsable(const char* jobName)
{
    // An empty name and the name "*" stand for no job and are refused before a load is tried.
    if (jobName == nullptr || jobName[0] == 0 || std::strcmp(jobName, "*") == 0)
        return false;
    if (loadJob(jobName) == nullptr)
        return false;
    FSUserIteratorC corrections;
    corrections.setJobName(jobName);
    corrections.addItemType(FS_ITEM_CORRECTIONS);
    // A job that loads but has no corrections record is not usable, so nothing else in it can
    // count as set.
    return corrections.start(false) && corrections.getCount() > 0;
}

// Compares a stored station with the device's present one. All four values must be readable first,
// so a failed height read gives false even when compareHeight is false.
bool InitDlgC::stationRecordMatches(const FSStationC& station, const char* stationId, bool compareHeight)
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    double instrumentHeight = INVALID_DOUBLE;
    if (!initDlgValue(INITDLG_VALUE_EASTING, easting) || !initDlgValue(INITDLG_VALUE_NORTHING, northing) ||
        !initDlgValue(INITDLG_VALUE_HEIGHT, height) || !initDlgValue(INITDLG_VALUE_INSTRUMENT_HEIGHT, instrumentHeight))
        return false;
    if (stationId == nullptr || std::strcmp(station.getPointId(), stationId) != 0)
        return false;
    // Easting and northing must be present in the record; the test refuses INVALID_DOUBLE before
    // the comparison.
    if (!(station.getEasting() < INVALID_DOUBLE) || !initDlgWithin(station.getEasting(), easting))
        return false;
    if (!(station.getNorthing() < INVALID_DOUBLE) || !initDlgWithin(station.getNorthing(), northing))
        return false;
    // A record without a height passes, since there is nothing to compare. The instrument height
    // below has no such exception.
    if (compareHeight && station.getHeight() < INVALID_DOUBLE && !initDlgWithin(station.getHeight(), height))
        return false;
    return initDlgWithin(station.getInstrumentHeight(), instrumentHeight);
}

// Compares two directions in radians across the zero direction. When they lie more than half a
// turn apart, the larger one is taken back by one turn. With stored 6.28318 and current 0.000005,
// stored becomes about -0.000005, the difference is about 0.00001, and they match within 0.00002.
// Only one turn is taken off, so both values should come from the same turn.
bool InitDlgC::azimuthMatches(double stored, double current)
{
    double a = stored;
    double o = current;
    if (std::fabs(a - o) > INITDLG_PI)
    {
        if (a - o > 0.0)
            a -= INITDLG_TWO_PI;
        else if (o - a > 0.0)
            o -= INITDLG_TWO_PI;
    }
    return !(a > o + INITDLG_AZIMUTH_BAND) && !(a < o - INITDLG_AZIMUTH_BAND);
}

// Only the newest station record counts: an older one that matches the device does not make the
// station current.
bool InitDlgC::isStationCurrent(const char* jobName, const char* stationId, bool compareHeight)
{
    FSStationC station;
    return initDlgLoadNewest(jobName, FS_ITEM_STATION, station) &&
           stationRecordMatches(station, stationId, compareHeight);
}

// Checks from the record outwards: the newest orientation result, the station it refers to, the
// backsight, the face and last the azimuth. The first mismatch or failed read ends it with false.
bool InitDlgC::isOrientationCurrent(const char* jobName, const char* stationId, const char* backsightId)
{
    FSOrientationResultC orientation;
    if (!initDlgLoadNewest(jobName, FS_ITEM_ORIENTATION_RESULT, orientation))
        return false;
    FSRecordRefT stationRef;
    orientation.getStationRef(stationRef);
    FSStationC station;
    // The station is the one the orientation was stored with, which need not be the job's newest,
    // so it is compared with the device here as well.
    if (!stationRef.isValid() || !station.load(stationRef) || !stationRecordMatches(station, stationId))
        return false;
    if (backsightId == nullptr || std::strcmp(orientation.getPointId(), backsightId) != 0)
        return false;
    short face = 0;
    if (devGetStatus(INITDLG_STATUS_FACE, face) != 0)
        return false;
    // The record's flag must be true exactly when the device status reads 0; a true flag with
    // status 1 means the orientation is not current.
    if (orientation.getOrientationFlag() != (face == 0))
        return false;
    double current = INVALID_DOUBLE;
    return initDlgValue(INITDLG_VALUE_ORIENTATION, current) && azimuthMatches(orientation.getAzimuth(), current);
}

bool InitDlgC::areTolerancesCurrent(const char* jobName)
{
    // This entry takes any job name and so checks the job itself; refreshStates has done that
    // already and calls initDlgTolerancesMatch directly.
    return isJobUsable(jobName) && initDlgTolerancesMatch(jobName);
}

// The fields were given pointers to these texts, so the texts are reloaded in place. Call it after
// a change of the four marks.
void InitDlgC::setStateTexts()
{
    m_jobState.loadText(m_jobSet != 0 ? TEXT_SET : TEXT_NOT_SET);
    m_stationState.loadText(m_stationSet != 0 ? TEXT_SET : TEXT_NOT_SET);
    m_orientationState.loadText(m_orientationSet != 0 ? TEXT_SET : TEXT_NOT_SET);
    m_toleranceState.loadText(m_tolerancesSet != 0 ? TEXT_SET : TEXT_NOT_SET);
}

// Judges everything anew from the device and the job storage. The marks depend on each other: the
// station needs a usable job and the orientation a current station, while the tolerances need only
// the job.
void InitDlgC::refreshStates()
{
    BusyStateGuardC busy;
    char job[DEV_SYS_TEXT_SIZE];
    char station[DEV_SYS_TEXT_SIZE];
    char backsight[DEV_SYS_TEXT_SIZE];
    const bool jobRead = initDlgText(INITDLG_TEXT_JOB, job);
    const bool stationRead = initDlgText(INITDLG_TEXT_STATION, station);
    const bool backsightRead = initDlgText(INITDLG_TEXT_BACKSIGHT, backsight);
    m_jobSet = jobRead && isJobUsable(job) ? 1 : 0;
    m_stationSet = m_jobSet != 0 && stationRead && isStationCurrent(job, station) ? 1 : 0;
    m_orientationSet =
        m_stationSet != 0 && backsightRead && isOrientationCurrent(job, station, backsight) ? 1 : 0;
    m_tolerancesSet = 0;
    // The job was found usable above; nothing since has changed it.
    if (m_jobSet != 0)
        m_tolerancesSet = initDlgTolerancesMatch(job) ? 1 : 0;
    setStateTexts();
    // Names are shown even if their state is not set: a job without corrections still appears by
    // name beside "not set". After a failed read the earlier name stays.
    if (jobRead)
        m_jobName.assignNarrow(job);
    if (stationRead)
        m_stationId.assignNarrow(station);
    if (backsightRead)
        m_backsightId.assignNarrow(backsight);
}

// Rebuilds the flags from fresh states. FLAG_START is not among the bits cleared and keeps its
// value.
int InitDlgC::computeSetupFlags()
{
    refreshStates();
    m_flags &= ~(FLAG_JOB | FLAG_STATION | FLAG_ORIENTATION | FLAG_TOLERANCES | FLAG_TO_JOB);
    m_flags |= (m_jobSet != 0 ? FLAG_JOB : 0) | (m_stationSet != 0 ? FLAG_STATION : 0) |
               (m_orientationSet != 0 ? FLAG_ORIENTATION : 0) | (m_tolerancesSet != 0 ? FLAG_TOLERANCES : 0);
    short toSerial = 0;
    if (devGetStatus(INITDLG_STATUS_TO_SERIAL, toSerial) == 0 && toSerial == 0)
        m_flags |= FLAG_TO_JOB;
    // Tolerances are left out of the answer: job, station and orientation set, with records going
    // to the job, give 1 even when FLAG_TOLERANCES is clear.
    const std::uint32_t all = FLAG_JOB | FLAG_STATION | FLAG_ORIENTATION | FLAG_TO_JOB;
    return (m_flags & all) == all ? 1 : 0;
}

// Like the other store methods, it reports 1 or 0 and leaves the marks alone; they change with the
// next refreshStates.
int InitDlgC::setJob()
{
    return openOrCreateDefaultJob(m_programCode, true) ? 1 : 0;
}

int InitDlgC::setStation()
{
    return recordStationForProgram(m_programCode, 0, false, nullptr) ? 1 : 0;
}

int InitDlgC::storeOrientation()
{
    return recordOrientationIfNeeded(m_programCode, INITDLG_ORIENTATION_SUB_ID, false, nullptr, FSRecordRefT::empty(),
                                     FSRecordRefT::empty())
               ? 1
               : 0;
}

int InitDlgC::storeStationAndOrientation()
{
    // The station and the orientation (target, measurement, result) reach
    // the job together or not at all.
    FSWriteTransactionC whole = beginJobAction();
    // The order matters: a failed station stops the orientation from being stored, and the commit
    // is reached only after both.
    return setStation() == 1 && storeOrientation() == 1 && commitJobAction(whole) ? 1 : 0;
}

int InitDlgC::storeJobStationAndOrientation()
{
    // The default job made here with its corrections, the station and the
    // orientation: together or not at all. Nothing is written before the
    // job is made, so its file is attached inside the transaction.
    FSWriteTransactionC whole(nullptr, {});
    // storeStationAndOrientation opens and commits its own transaction within this one, yet the
    // result is 1 only when the commit of whole succeeds too.
    return setJob() == 1 && storeStationAndOrientation() == 1 && commitJobAction(whole) ? 1 : 0;
}

// Replaces the panel by the program's next dialog once the set-up is stored. The incoming command
// is deleted in every case. The caller gets null when the top dialog is not the expected panel, a
// NopCmdC when the panel stays, and a replace command when it goes on.
void InitDlgC::confirmSetup(ApplicationC& program, std::int16_t setupId, bool serialRecordsCheck, SetupNextT next,
                            CommandC*& command)
{
    auto* setup = dynamic_cast<InitDlgC*>(program.getTopDialog());
    delete command;
    command = nullptr;
    if (setup == nullptr || setup->getId() != setupId)
        return;
    // Read once: the stores below must not change what they depend on.
    const std::uint32_t flags = setup->getSetupFlags();
    const std::uint32_t allSet = FLAG_JOB | FLAG_STATION | FLAG_ORIENTATION;
    // This stop applies only when all three are set already; with one of them unset the code goes
    // on to storeUnsetSetup.
    if (serialRecordsCheck && (flags & allSet) == allSet && (flags & FLAG_TO_JOB) == 0)
    {
        // Records go to the serial interface: told, and the panel stays.
        InfoRs232DlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    if (!setup->storeUnsetSetup(flags))
    {
        // The job did not take the set-up (its box shown): the panel stays
        // and says what is set now.
        setup->refreshStates();
        command = new NopCmdC();
        return;
    }
    DialogAdgC* following = next(program);
    // Without a next dialog the panel stays, though the set-up may have been stored by now.
    if (following == nullptr)
    {
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(following, DLG_OP_REPLACE);
    replace->setExecutor(&program);
    command = replace;
}

// Stores from the first unset part onwards: with the job set and the station not, both station and
// orientation are written; with only the orientation unset, just that one. False is returned only
// for a failed store while records go to the job.
bool InitDlgC::storeUnsetSetup(std::uint32_t flags)
{
    const bool stationSet = (flags & FLAG_STATION) != 0;
    const bool orientationSet = (flags & FLAG_ORIENTATION) != 0;
    int stored = 1;
    if ((flags & FLAG_JOB) == 0)
        stored = storeJobStationAndOrientation();
    else if (!stationSet)
        stored = storeStationAndOrientation();
    else if (!orientationSet)
        stored = storeOrientation();
    if (stored != 1 && (flags & FLAG_TO_JOB) != 0)
        return false;
    // Judged by the flags passed in, that is, by the state before the storing, so the box also
    // appears after a successful store.
    if (!stationSet || !orientationSet)
    {
        InfoDefStatDlgC box;
        box.run();
    }
    return true;
}

int InitDlgC::ensureJob()
{
    if (m_jobSet != 0)
        return 1;
    // The result of setJob is not used: the fresh check below decides, and it also asks for the
    // corrections record.
    setJob();
    refreshStates();
    return m_jobSet != 0 ? 1 : 0;
}

// Makes what is missing of job and station, then answers from fresh states. When both are set
// already, nothing is written or read again.
int InitDlgC::ensureStation()
{
    if (m_jobSet != 0 && m_stationSet != 0)
        return 1;
    {
        // A default job made here (with its corrections) and the station:
        // together or not at all (each writer shows its box when it fails).
        FSWriteTransactionC whole(nullptr, {});
        // Each part is written only if its mark is 0, and a failed job keeps the station from
        // being tried.
        bool recorded = m_jobSet != 0 || setJob() == 1;
        recorded = recorded && (m_stationSet != 0 || setStation() == 1);
        if (recorded)
            commitJobAction(whole);
    }
    // Runs after the inner block has ended the transaction, so the states are read from what the
    // job really holds.
    refreshStates();
    return m_jobSet != 0 && m_stationSet != 0 ? 1 : 0;
}

void InitDlgC::startApplication(ApplicationC* application, TEXT_ID name, CommandC*& command)
{
    delete command;
    // The old command is gone by now, and the caller's reference takes the new one. A null
    // application is passed on too, with the name of the function the user asked for.
    command = startOrNotAvailable(application, name);
    if (command != nullptr)
        command->setTarget(this);
}

void InitDlgC::openJobSelection(CommandC*& command)
{
    SetupServicesIC* services = SetupServicesIC::instance();
    startApplication(services != nullptr ? services->createJobSelectionAppl(m_programCode) : nullptr,
                     INITDLG_JOB_NAME, command);
}

void InitDlgC::openSetStation(CommandC*& command)
{
    // A station needs a job to go into, so a default one may be made here. If that fails, the key
    // ends in a NopCmdC and nothing opens.
    if (ensureJob() != 1)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    SetupServicesIC* services = SetupServicesIC::instance();
    startApplication(services != nullptr ? services->createSetStationAppl(m_programCode) : nullptr,
                     INITDLG_STATION_NAME, command);
}

void InitDlgC::openSetOrientation(CommandC*& command)
{
    // An orientation needs a recorded station, so both job and station may be stored here before
    // the application opens.
    if (ensureStation() != 1)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    SetupServicesIC* services = SetupServicesIC::instance();
    startApplication(services != nullptr ? services->createSetOrientationAppl(m_programCode, true) : nullptr,
                     INITDLG_ORIENTATION_NAME, command);
}

// The program code decides what opens: 'i' gets a dialog on the top application and needs no job
// first, the codes 'W' and 't' to 'w' get an application once the job is ensured, and other codes
// get a NopCmdC.
void InitDlgC::openTolerances(CommandC*& command)
{
    SetupServicesIC* services = SetupServicesIC::instance();
    switch (m_programCode)
    {
    case 'i':
    {
        QuillIC* quill = QuillIC::instance();
        // The dialog is made for the running top application; without one, or without the
        // services, the box for an unavailable function is shown.
        ApplicationC* station = quill != nullptr ? quill->getTopApplication() : nullptr;
        DialogAdgC* dialog =
            services != nullptr && station != nullptr ? services->createFreeStationToleranceDialog(*station) : nullptr;
        delete command;
        if (dialog == nullptr)
        {
            showNotAvailableBox(INITDLG_TOLERANCE_NAME);
            command = new NopCmdC();
            return;
        }
        auto* open = new DlgCmdC();
        open->setOperation(dialog, DLG_OP_OPEN);
        open->setTarget(this);
        command = open;
        return;
    }
    case 'W':
    case 't':
    case 'u':
    case 'v':
    case 'w':
        if (ensureJobBeforeTolerances() == 1)
        {
            startApplication(services != nullptr ? services->createToleranceAppl(m_programCode) : nullptr,
                             INITDLG_TOLERANCE_NAME, command);
            return;
        }
        break;
    default:
        break;
    }
    delete command;
    command = new NopCmdC();
}

void InitDlgC::startProgram(CommandC*& command)
{
    // Checked before anything is stored, so a refused start leaves the job as it was.
    if (checkCompensatorInRange(true) == 0)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    // Brings the marks and FLAG_TO_JOB up to date, since the choice and the failure test below
    // rest on them.
    computeSetupFlags();
    // The program starts once the job holds what the start stores: a failed
    // write (its box shown, nothing of it in the job) keeps the panel, which
    // says what is set. Records going to the serial interface start it all
    // the same (their own box tells a failed send).
    int stored = 1;
    if (m_jobSet == 0)
        stored = storeJobStationAndOrientation();
    else if (m_stationSet == 0)
        stored = storeStationAndOrientation();
    else if (m_orientationSet == 0)
        stored = storeOrientation();
    if (stored != 1 && (m_flags & FLAG_TO_JOB) != 0)
    {
        // Shows what is set after the failed store, so that the user can try again from the panel.
        refreshStates();
        delete command;
        command = new NopCmdC();
        return;
    }
    m_flags |= FLAG_START;
    // Set without another look at the job, also after a failed store with records not going to the
    // job. With these bits storeUnsetSetup would store nothing a second time. The marks and texts
    // are not touched here.
    m_flags |= FLAG_JOB | FLAG_STATION | FLAG_ORIENTATION;
    if (command == nullptr && m_startCommand != nullptr)
        command = m_startCommand->clone();
    if (command != nullptr)
        command->setTarget(this);
}

void InitDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command from the next handler has priority, so the keys below act only when nothing else
    // answered.
    if (command != nullptr || key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
    {
        auto* end = new ApplCmdC(0);
        end->setOperation(nullptr, 3);
        command = end;
        break;
    }
    case KEY_USER1:
    case KEY_USER2:
    case KEY_SYSTEM:
        // The user keys and the system key only beep on this panel and run nothing.
        beepAndNop(command);
        break;
    default:
        break;
    }
}

void InitDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler comes first, then onKey. The target is filled in before filterCommand,
    // whose dispatch methods read it.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void InitDlgC::dispatchLine(CommandC*& command)
{
    const AdgetC* target = toAdget(command->getTarget());
    std::int16_t id = target != nullptr ? target->getId() : 0;
    // A softkey press arrives with the bar as its target, so the id of the pressed key is fetched
    // to reach the same cases as the lines.
    if (id == SOFTKEY_BAR)
        id = m_softkeys.getPressedSoftkey();
    switch (id)
    {
    case JOB_SOFTKEY:
    case JOB_LINE:
        openJobSelection(command);
        break;
    case STATION_SOFTKEY:
    case STATION_LINE:
        openSetStation(command);
        break;
    case ORIENTATION_SOFTKEY:
    case ORIENTATION_LINE:
        openSetOrientation(command);
        break;
    case TOLERANCE_SOFTKEY:
    case TOLERANCE_LINE:
        openTolerances(command);
        break;
    // Other ids leave the command as it came.
    default:
        break;
    }
}

void InitDlgC::dispatchStart(CommandC*& command)
{
    const AdgetC* target = toAdget(command->getTarget());
    const std::int16_t id = target != nullptr ? target->getId() : 0;
    // The start softkey's id was given to the constructor, so it is compared with the member,
    // while the start line has a fixed id.
    if ((id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == m_startSoftkey) || id == START_LINE)
        startProgram(command);
}

void InitDlgC::filterCommand(CommandC*& command)
{
    // The openers delete the command they replace. m_lineCommand is a member and must not be
    // deleted, so the member itself is kept out of this branch.
    if (command != nullptr && command->getKind() == CMD_KIND_APPL && command != &m_lineCommand)
    {
        dispatchLine(command);
        return;
    }
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        // Commands of this kind end here and do not reach the base class filter, even if
        // dispatchStart leaves them unchanged.
        dispatchStart(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
