/*
 * Runs the dialog sequence that puts the instrument on a known point: the point id entry, the
 * instrument height entry, a short confirmation, then the end. System values fill the members at
 * the beginning, the dialogs and the point search change them, and closing the confirmation writes
 * them to the job and then back to the system values. The current state and its one dialog are
 * shared by all steps. Closing commands move the height entry and the confirmation on, while
 * results of the point search and the height transfer are picked up when the application is
 * started again.
 */
#include "app/programs/station/SetStationApplC.h"

#include <cstring>
#include <memory>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/HeldDialogs.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/station/SstConfirmMsgBoxC.h"
#include "app/programs/station/SstHiEntryDlgC.h"
#include "app/programs/station/SstPtIdEntryDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
// Numbers of the system values read and written through the devGetSys and devSetSys calls.
// SETSTATION_CODE belongs to the station point and goes into its record; SETSTATION_ACTIVE_CODE
// selects the coding that storeStationCode writes.
constexpr unsigned short SETSTATION_JOB = 913;
constexpr unsigned short SETSTATION_POINT_ID = 912;
constexpr unsigned short SETSTATION_CODE = 71;
constexpr unsigned short SETSTATION_EASTING = 84;
constexpr unsigned short SETSTATION_NORTHING = 85;
constexpr unsigned short SETSTATION_HEIGHT = 86;
constexpr unsigned short SETSTATION_REFLECTOR = 87;
constexpr unsigned short SETSTATION_INSTRUMENT = 88;
constexpr unsigned short SETSTATION_ACTIVE_CODE = 41;
// The attributes lie in a row from here: attribute i is read from 42 + i, so the eight of them
// take 42 to 49.
constexpr unsigned short SETSTATION_FIRST_ATTRIBUTE = 42;
constexpr int SETSTATION_ATTRIBUTES = 8;

// A text that cannot be converted is copied as an empty one, so no half-converted id reaches the
// station.
void setStationCopy(char (&to)[SetStationApplC::TEXT_SIZE], const FixStringT& from)
{
    char narrow[64] = {};
    if (!from.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    stationtext::copyStationText(to, narrow);
}

// The caller owns the new command. It carries no target; on the escape path handleEvent then puts
// this application in.
CommandC* setStationEnd()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

// The newest code-list entry of the code; false when the list lacks it.
bool setStationFindCode(const char* code, FSCodelistC& entry)
{
    // The pattern may match more than the code itself, so each hit is loaded and compared exactly.
    // The loop also ends when next() comes round to the first entry again. On false, entry may
    // still hold the last record loaded, so it may be used only after true.
    FSCodelistIteratorC it;
    if (!it.openWithPattern(code) || it.getCount() <= 0)
        return false;
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        if (entry.load(ref) && std::strcmp(entry.getCode(), code) == 0)
            return true;
    } while (it.next() && !it.isFirst());
    return false;
}
}  // namespace

// The coordinates and heights begin as INVALID_DOUBLE because loadSystemValues passes the members'
// present values as fallbacks; a value the system lacks thus stays marked as missing.
SetStationApplC::SetStationApplC(std::uint8_t applicationCode)
    : m_state(STATE_RELOAD), m_running(0), m_current(nullptr), m_jobName{}, m_pointId{}, m_code{},
      m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_instrumentHeight(INVALID_DOUBLE), m_reflectorHeight(INVALID_DOUBLE), m_applicationCode(applicationCode)
{
    devMeasDist(TMC_MEASURE_PRG(3), true);
    loadSystemValues();
}

SetStationApplC::~SetStationApplC()
{
    // The end state drops the current dialog; in it none is held.
    if (m_running != 0 || m_state != STATE_END)
    {
        // A stop in any other state keeps the current dialog off the stack, where the loop below
        // would not find it. Entering the end state deletes it first.
        gotoState(STATE_END);
        stop();
    }
    while (getTopDialog() != nullptr)
        delete popDialog();
}

// Called for the first start and again when a program that ran above has finished. A first start
// opens the point id entry; a later one looks for the result of the height transfer or of the
// point search, according to the state. False means there is no dialog to show or the base class
// did not start.
bool SetStationApplC::start()
{
    m_running = 1;
    if (m_state == STATE_END)
        enterState(STATE_RELOAD);
    if (m_state == STATE_RELOAD)
        gotoState(STATE_POINT_ID);
    else if (m_state == STATE_HEIGHT)
        checkHeightTransferDone();
    else if (m_state == STATE_POINT_ID)
        takeLookupResult();
    // stop() takes the current dialog off the stack without deleting it, so it is put back here.
    // The check keeps a dialog just pushed by a state change, or one still stacked, from being
    // pushed twice.
    if (m_current != nullptr && !holdsDialog(m_current))
        pushDialog(m_current);
    if (m_current == nullptr || getTopDialog() == nullptr)
        return false;
    if (!UserApplicationC::start())
    {
        gotoState(STATE_END);
        return false;
    }
    return true;
}

bool SetStationApplC::stop()
{
    m_running = 0;
    const bool stopped = UserApplicationC::stop();
    if (m_state == STATE_END)
    {
        // The current dialog may lie under others: each goes once.
        dropAllDialogs(*this, m_current);
        return stopped;
    }
    // The FNC dialog is removed before the current one is looked for: lying on top, it would hide
    // the current dialog from the comparison below.
    DialogAdgC* top = getTopDialog();
    if (top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    // The current dialog waits off the stack for the next start; one opened
    // over it stays stacked (popped, it would be no one's).
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    return stopped;
}

void SetStationApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The handlers further on see the key first, so escape ends the set-up only when none of them
    // made a command from it.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        gotoState(STATE_END);
        command = setStationEnd();
    }
    if (command == nullptr)
        return;
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SetStationApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG)
    {
        onDialogClosed(command);
        return;
    }
    UserApplicationC::filterCommand(command);
}

void SetStationApplC::onDialogClosed(CommandC*& command)
{
    // Only the closing of the current dialog drives the states; other dialog commands go on to the
    // base class. Either the command's target or its dialog may identify the current one.
    DlgCmdC* closing = DlgCmdC::fromCommand(command);
    if (closing == nullptr || closing->getOperation() != DLG_OP_CLOSE || m_current == nullptr ||
        (command->getTarget() != m_current && closing->getDialog() != m_current))
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    switch (m_state)
    {
    // Closing the id entry changes no state. The step to the height is made by takeLookupResult at
    // the next start, so the command is replaced by one that does nothing.
    case STATE_POINT_ID:
        delete command;
        command = new NopCmdC();
        return;
    case STATE_HEIGHT:
    {
        // The result is read first because each state change below deletes the dialog. A result
        // other than these three leaves the height entry open.
        const std::int32_t result = static_cast<SstHiEntryDlgC*>(m_current)->getResult();
        delete command;
        command = new NopCmdC();
        if (result == SstHiEntryDlgC::RESULT_CONFIRM)
            gotoState(STATE_CONFIRM);
        else if (result == SstHiEntryDlgC::RESULT_BACK)
            gotoState(STATE_POINT_ID);
        else if (result == SstHiEntryDlgC::RESULT_TRANSFER)
            startHeightTransfer(command);
        return;
    }
    case STATE_CONFIRM:
        delete command;
        // Only the closed confirmation writes the station; an escape ends
        // without it. The instrument takes the station once the job holds
        // it: a failed write (its box shown) keeps the station in force and
        // goes back to the height entry with what was entered.
        if (!storeStation())
        {
            command = new NopCmdC();
            gotoState(STATE_HEIGHT);
            return;
        }
        saveSystemValues();
        gotoState(STATE_END);
        command = setStationEnd();
        return;
    default:
        UserApplicationC::filterCommand(command);
        return;
    }
}

void SetStationApplC::dropCurrent()
{
    if (m_current == nullptr)
        return;
    // The dialog may already be off the stack after stop(), so it is popped only if it is on top;
    // it is deleted in both cases.
    if (getTopDialog() == m_current)
        popDialog();
    delete m_current;
    m_current = nullptr;
}

void SetStationApplC::leaveState(int next)
{
    switch (m_state)
    {
    case STATE_POINT_ID:
        // On the way to the height entry m_pointId already holds the id from the found point's
        // record, and the typed text must not replace it. On other ways out the typed id is kept.
        if (next != STATE_HEIGHT && m_current != nullptr)
            setStationCopy(m_pointId, static_cast<SstPtIdEntryDlgC*>(m_current)->getPointId());
        dropCurrent();
        break;
    case STATE_HEIGHT:
        // The typed height is saved before the dialog goes, so the entry shows it again after a
        // step back to the point id or a failed write.
        if (m_current != nullptr)
            m_instrumentHeight = static_cast<SstHiEntryDlgC*>(m_current)->getInstrumentHeight();
        dropCurrent();
        break;
    case STATE_CONFIRM:
        dropCurrent();
        break;
    default:
        break;
    }
}

// The old state is left first: its input must be saved and its dialog deleted before m_current is
// overwritten with the new one.
void SetStationApplC::gotoState(int next)
{
    leaveState(next);
    enterState(next);
}

void SetStationApplC::enterState(int state)
{
    switch (state)
    {
    case STATE_RELOAD:
        loadSystemValues();
        return;
    case STATE_POINT_ID:
    {
        FixStringT id;
        id.assignNarrow(m_pointId);
        auto* dialog = new SstPtIdEntryDlgC(id, m_applicationCode, &m_lookup);
        // m_current is set only if the push succeeds; otherwise the dialog is deleted here and
        // m_current stays null, which makes start() return false. The other states follow the same
        // rule.
        if (pushDialog(dialog))
            m_current = dialog;
        else
            delete dialog;
        m_state = state;
        return;
    }
    case STATE_HEIGHT:
    {
        auto* dialog = new SstHiEntryDlgC(m_instrumentHeight);
        if (pushDialog(dialog))
            m_current = dialog;
        else
            delete dialog;
        m_state = state;
        return;
    }
    case STATE_CONFIRM:
    case STATE_TRANSFERRED:
    {
        // The box's row closes it after 800 ms.
        auto* box = new SstConfirmMsgBoxC();
        if (pushDialog(box))
            m_current = box;
        else
            delete box;
        // Both ways in end up in STATE_CONFIRM, so m_state never holds STATE_TRANSFERRED and
        // onDialogClosed needs one case for the box.
        m_state = STATE_CONFIRM;
        return;
    }
    case STATE_END:
        dropCurrent();
        m_state = state;
        return;
    default:
        return;
    }
}

// Expects the point id entry as the current dialog. The application moves on to the height only
// with a point that was read and has both easting and northing; otherwise the id entry stays. A
// missing height does not hold it back.
void SetStationApplC::takeLookupResult()
{
    auto* entry = static_cast<SstPtIdEntryDlgC*>(m_current);
    if (entry == nullptr || entry->getSearchKind() < 1 || entry->getSearchKind() > 3)
        return;
    FixStringT id;
    m_lookup.takeResult(&id);
    setStationCopy(m_pointId, id);
    const FSRecordRefT found = m_lookup.readFoundPoint();
    if (!found.isValid() || !readStationPoint(found))
        return;
    if (m_easting == INVALID_DOUBLE || m_northing == INVALID_DOUBLE)
        return;
    gotoState(STATE_HEIGHT);
}

bool SetStationApplC::readStationPoint(const FSRecordRefT& ref)
{
    char id[64] = {};
    char code[64] = {};
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    // The record is read into locals first. If that fails, the id, code and coordinates are all
    // cleared, so parts of an earlier point cannot be stored under another id.
    if (!readPointRecord(ref, id, &e, &n, &h, nullptr, code, nullptr, false))
    {
        m_pointId[0] = '\0';
        m_code[0] = '\0';
        m_easting = m_northing = m_height = INVALID_DOUBLE;
        return false;
    }
    stationtext::copyStationText(m_pointId, id);
    stationtext::copyStationText(m_code, code);
    m_easting = e;
    m_northing = n;
    m_height = h;
    return true;
}

void SetStationApplC::checkHeightTransferDone()
{
    char* text = nullptr;
    double display = 0.0;
    double done = 0.0;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    // The comparison is negated so that a NaN also counts as not done. A failed read or the
    // initial 0.0 leaves the height entry as it is.
    if (devGetTempPoolData(TRANSFER_DONE_ENTRY, text, display, done, kind, precision) != 0 || !(done >= 1.0))
        return;
    // The state is changed in two halves because leaveState copies the height from the entry
    // dialog into m_instrumentHeight. The system values must be read after that, or the typed
    // height would overwrite the transferred one.
    leaveState(STATE_TRANSFERRED);
    // The transfer set the station height and the instrument height: the
    // confirmation must not write the copy taken before over them.
    m_height = devGetSysValueOr(SETSTATION_HEIGHT, m_height);
    m_instrumentHeight = devGetSysValueOr(SETSTATION_INSTRUMENT, m_instrumentHeight);
    enterState(STATE_TRANSFERRED);
}

void SetStationApplC::startHeightTransfer(CommandC*& command)
{
    // The transfer reads its station from the system values when it is
    // made: the chosen point goes there first.
    writeChosenPoint();
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    // The old command is deleted before its pointer is reused. Without a programs instance a null
    // application is passed on, and the result is checked before it gets this application as
    // target.
    delete command;
    command = startOrNotAvailable(programs != nullptr ? programs->createHeightTransferAppl(
                                                            SstHiEntryDlgC::TRANSFER_VARIANT,
                                                            SstHiEntryDlgC::TRANSFER_FLAG)
                                                      : nullptr,
                                  SstHiEntryDlgC::TRANSFER_NAME);
    if (command != nullptr)
        command->setTarget(this);
}

// Called with the height entry as current dialog, whose typed height is taken over first. The
// station height and the reflector height are not written here.
void SetStationApplC::writeChosenPoint()
{
    if (auto* entry = static_cast<SstHiEntryDlgC*>(m_current))
        m_instrumentHeight = entry->getInstrumentHeight();
    devSetSysAscii(SETSTATION_POINT_ID, m_pointId);
    devSetSysAscii(SETSTATION_CODE, m_code);
    devSetSysValue(SETSTATION_EASTING, m_easting, false);
    devSetSysValue(SETSTATION_NORTHING, m_northing, false);
    devSetSysValue(SETSTATION_INSTRUMENT, m_instrumentHeight, false);
}

void SetStationApplC::loadSystemValues()
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(SETSTATION_JOB, text);
    stationtext::copyStationText(m_jobName, text);
    // The buffer is cleared between reads, so a read that writes nothing gives an empty text and
    // not the one before it.
    std::memset(text, 0, sizeof text);
    devGetSysAscii(SETSTATION_POINT_ID, text);
    stationtext::copyStationText(m_pointId, text);
    std::memset(text, 0, sizeof text);
    devGetSysAscii(SETSTATION_CODE, text);
    stationtext::copyStationText(m_code, text);
    m_easting = devGetSysValueOr(SETSTATION_EASTING, m_easting);
    m_northing = devGetSysValueOr(SETSTATION_NORTHING, m_northing);
    m_height = devGetSysValueOr(SETSTATION_HEIGHT, m_height);
    m_reflectorHeight = devGetSysValueOr(SETSTATION_REFLECTOR, m_reflectorHeight);
    m_instrumentHeight = devGetSysValueOr(SETSTATION_INSTRUMENT, m_instrumentHeight);
}

// Called only after storeStation succeeded. The job name is not written back; the reflector height
// goes back as it was loaded, since no step here changes it.
void SetStationApplC::saveSystemValues()
{
    devSetSysAscii(SETSTATION_POINT_ID, m_pointId);
    devSetSysAscii(SETSTATION_CODE, m_code);
    devSetSysValue(SETSTATION_EASTING, m_easting, false);
    devSetSysValue(SETSTATION_NORTHING, m_northing, false);
    devSetSysValue(SETSTATION_HEIGHT, m_height, false);
    devSetSysValue(SETSTATION_REFLECTOR, m_reflectorHeight, false);
    devSetSysValue(SETSTATION_INSTRUMENT, m_instrumentHeight, false);
}

bool SetStationApplC::storeStationRecord()
{
    FSStationC station;
    station.setJobName(m_jobName);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    station.setTimeStamp(now);
    station.setAppId(m_applicationCode);
    station.setAppSubId(SUB_ID);
    station.setPointId(m_pointId);
    station.setCode(m_code);
    station.setEasting(m_easting);
    station.setNorthing(m_northing);
    station.setHeight(m_height);
    station.setInstrumentHeight(m_instrumentHeight);
    if (station.store())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

bool SetStationApplC::storeStation()
{
    // The station's code (its coding scheme and value) and the station
    // record reach the job together or not at all.
    FSWriteTransactionC whole(m_jobName, {FS_CONTENT_MEASUREMENT});
    // The code step shows no box of its own, so it is shown here, while the record step shows its
    // own. Each failure thus brings up one box, and the early returns leave the transaction
    // without its commit.
    if (!storeStationCode())
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    // Its failure shows its box.
    if (!storeStationRecord())
        return false;
    if (whole.commit())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

bool SetStationApplC::storeStationCode()
{
    char code[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(SETSTATION_ACTIVE_CODE, code);
    if (code[0] == '\0')
        return true;
    FSCodelistC entry;
    // A code that is not in the code list counts as nothing to store, so the station record is
    // still written.
    if (!setStationFindCode(code, entry))
        return true;
    TimeStampT now;
    makeCurrentTimeStamp(now);

    FSRecordRefT schemeRef = FSRecordRefT::empty();
    FSItemIteratorC codings;
    codings.setJobName(m_jobName);
    codings.setContentType(FS_CONTENT_MEASUREMENT);
    codings.setTextIdFilter(code);
    codings.addItemType(FS_ITEM_FREE_CODING);
    codings.addItemType(FS_ITEM_THEMATIC_CODING);
    // Only the first hit in this order is used: its coding scheme is taken over, so setting up
    // again with the same code does not add another scheme to the job.
    codings.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (codings.start(false) && codings.getCount() > 0)
    {
        FSRecordRefT newest;
        codings.getCurrentRef(newest);
        std::unique_ptr<FSItemC> item = createItemFromRef(newest);
        auto* coding = dynamic_cast<FSCodingValueC*>(item.get());
        if (coding == nullptr)
            return true;
        coding->getCodingSchemeRef(schemeRef);
    }
    // Reached with an invalid reference when the job has no coding with this code or the one found
    // names no valid scheme. A new scheme is then built from the list entry's attribute names and
    // must be stored before the value, which refers to it by its record reference.
    if (!schemeRef.isValid())
    {
        FSCodingSchemeC scheme;
        for (int i = 0; i < SETSTATION_ATTRIBUTES; ++i)
            scheme.setAttributeName(i, entry.getAttributeName(i));
        scheme.setJobName(m_jobName);
        scheme.setAppId(m_applicationCode);
        scheme.setAppSubId(SUB_ID);
        scheme.setTimeStamp(now);
        if (!scheme.store())
            return false;
        schemeRef = scheme.getRecordRef();
    }
    if (!schemeRef.isValid())
        return true;
    FSFreeCodingValueC value;
    value.setCode(code);
    for (int i = 0; i < SETSTATION_ATTRIBUTES; ++i)
    {
        // The attribute's type comes from the code list, its value from the system values as they
        // stand now.
        value.setAttributeType(i, static_cast<std::uint8_t>(entry.getAttributeType(i)));
        char attribute[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(static_cast<unsigned short>(SETSTATION_FIRST_ATTRIBUTE + i), attribute);
        value.setAttributeValue(i, attribute);
    }
    value.setCodingSchemeRef(schemeRef);
    value.setJobName(m_jobName);
    value.setAppId(m_applicationCode);
    value.setAppSubId(SUB_ID);
    value.setTimeStamp(now);
    return value.store();
}
