/*
 * Lets the operator enter a station for the sets and stores it as a record of the current job. The
 * input fields are bound to m_stationId, m_height, m_targets and m_cycles, so the handlers read
 * those members, not the widgets. Commands from the adgets reach onUserCommand through
 * filterCommand; one targeted at the dialog itself is its answer and goes to the base class. Save
 * checks the input, asks before replacing a stored station, writes the record and changes the work
 * data last, so a refused or failed save leaves the work data as it was.
 */
#include "app/programs/traverse/setsofangles/SoaSetStationDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr unsigned short SOASTATION_VALUE_SERIAL = 12;

// INVALID_DOUBLE marks an empty field, so anything from it upward counts as no value; a NaN fails
// the comparison too and is treated the same way.
bool soaStationHasValue(double v)
{
    return v < INVALID_DOUBLE;
}
} // namespace

// Starts with an empty form and fills it from the stored record when the work data already has a
// station. The height starts at 0.0 rather than INVALID_DOUBLE, and onSave takes exactly that
// value as not entered.
SoaSetStationDlgC::SoaSetStationDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID),
      m_workData(application != nullptr ? application->getWorkData() : SoaWorkDataC::getInstance()), m_height(0.0),
      m_targets(INVALID_DOUBLE), m_cycles(INVALID_DOUBLE), m_command(DIALOG_ID, 0),
      m_stationField(STATION_FIELD, &m_stationId, nullptr), m_heightField(HEIGHT_FIELD, &m_height, nullptr, 0, 0.0),
      m_targetsField(TARGETS_FIELD, &m_targets, &m_command), m_closure(CLOSURE_LIST),
      m_cyclesField(CYCLES_FIELD, &m_cycles, &m_command), m_softkeys(SOFTKEY_BAR)
{
    m_targetsField.setDecimals(0);
    // The field accepts up to 99 although MAX_TARGETS is 8: an entry of 12 gets through to
    // onTargetsCommitted, which shows the box and empties the field.
    m_targetsField.setRange(2.0, 99.0);
    m_cyclesField.setDecimals(0);
    m_cyclesField.setRange(1.0, 99.0);
    m_closure.addItemTextId(TEXT_CLOSING, &m_command);
    m_closure.addItemTextId(TEXT_NO_CLOSING, &m_command);
    m_closure.setSelectionAndInitial(1);
    m_softkeys.addSoftkey(KEY_BACK, &m_command);
    m_softkeys.addSoftkey(KEY_TARGETS, &m_command);
    m_softkeys.addSoftkey(KEY_SAVE, &m_command);
    if (m_workData->isStationSet())
    {
        const FSSoaStnInfoC stored = m_workData->findStationInfo(m_workData->getStationId());
        m_stationId.assignNarrow(stored.m_stationId);
        m_height = stored.m_value1;
        // The record marks a missing count with an integer of its own, which must become
        // INVALID_DOUBLE or it would be taken for a real count.
        m_targets = stored.m_count1 == FS_NO_VALUE_INT32 ? INVALID_DOUBLE : stored.m_count1;
        m_cycles = stored.m_count2 == FS_NO_VALUE_INT32 ? INVALID_DOUBLE : stored.m_count2;
        m_closure.setSelectionAndInitial(stored.m_number == 0 ? 0 : 1);
    }
}

SoaSetStationDlgC::~SoaSetStationDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

bool SoaSetStationDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_stationField.isUsable() && m_heightField.isUsable() &&
           m_targetsField.isUsable() && m_closure.isUsable() && m_cyclesField.isUsable() && m_softkeys.isUsable();
}

// The dialog is set as the target so that filterCommand recognises the answer as its own and does
// not feed it back into onUserCommand.
CommandC* SoaSetStationDlgC::answer(std::int32_t value)
{
    auto* done = new UserDlgCmdC(DIALOG_ID, value);
    done->setTarget(this);
    return done;
}

void SoaSetStationDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        command = answer(SoaApplC::VALUE_BACK);
}

void SoaSetStationDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() != this)
    {
        onUserCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// Consumes the commands of the adgets: the three softkeys replace the command themselves and
// return, the rest reach the end, where it is swapped for a NopCmdC. The closure list ends there
// too, as its selection is simply read on Save.
void SoaSetStationDlgC::onUserCommand(CommandC*& command)
{
    const AdgetC* from = toAdget(command->getTarget());
    switch (from != nullptr ? from->getId() : 0)
    {
    case TARGETS_FIELD:
        onTargetsCommitted();
        break;
    case CYCLES_FIELD:
        onCyclesCommitted();
        break;
    case SOFTKEY_BAR:
        switch (m_softkeys.getPressedSoftkey())
        {
        case KEY_BACK:
            delete command;
            command = answer(SoaApplC::VALUE_BACK);
            return;
        case KEY_SAVE:
            onSave(command);
            return;
        case KEY_TARGETS:
            onTargets(command);
            return;
        default:
            break;
        }
        break;
    default:
        break;
    }
    delete command;
    command = new NopCmdC();
}

void SoaSetStationDlgC::onTargetsCommitted()
{
    if (soaStationHasValue(m_targets) && m_targets > MAX_TARGETS)
    {
        SoaMaxTgNumMsgBoxC box;
        box.run();
        // Emptying the count also makes the test below choose no closing: 12 ends as an empty
        // field with index 1, while 3 gives index 0 and 2 gives index 1.
        m_targets = INVALID_DOUBLE;
        focusAdgetOf(*this, TARGETS_FIELD);
    }
    // Three targets and more close each face on target 1 by default.
    m_closure.setSelectionAndInitial(soaStationHasValue(m_targets) && m_targets >= 3.0 ? 0 : 1);
}

void SoaSetStationDlgC::onCyclesCommitted()
{
    if (soaStationHasValue(m_cycles) && m_cycles > MAX_CYCLES)
    {
        SoaMaxSetsMsgBoxC box;
        box.run();
        m_cycles = INVALID_DOUBLE;
        focusAdgetOf(*this, CYCLES_FIELD);
    }
}

bool SoaSetStationDlgC::isComplete() const
{
    // Counts outside what the tables hold and a height without a value
    // cannot be stored either.
    return soaStationHasValue(m_targets) && m_targets >= 2.0 && m_targets <= MAX_TARGETS &&
           soaStationHasValue(m_cycles) && m_cycles >= 1.0 && m_cycles <= MAX_CYCLES && !m_stationId.isEmpty() &&
           soaStationHasValue(m_height);
}

// With the id emptied isComplete fails, so Save cannot go through until another id is entered.
void SoaSetStationDlgC::refuseStationId()
{
    m_stationId.clear();
    focusAdgetOf(*this, STATION_FIELD);
}

bool SoaSetStationDlgC::writeStation(const FixStringT& jobName, std::int16_t closure, double serial)
{
    FSRecordRefT ref;
    // isComplete has limited the counts to 2 to 8 and 1 to 10, so both casts stay in range.
    storeSetsStationInfo(ref, jobName, m_stationId, m_height, static_cast<std::int32_t>(m_targets),
                         static_cast<std::int32_t>(m_cycles), closure, serial);
    return ref.isValid();
}

bool SoaSetStationDlgC::replaceStoredStation(const FixStringT& jobName, std::int16_t closure, double serial)
{
    // The old records go only together with the new station in place.
    FSStorageC* storage = FSStorageC::getInstance();
    // Only a transaction begun here is ended here: when the begin does not succeed, neither commit
    // nor rollback is called below.
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    // An old record whose delete failed or that could not be read stays:
    // then no new station beside it (the writer's box is for the write).
    bool deleted = true;
    for (std::uint8_t type : {FS_ITEM_SOA_STATION, FS_ITEM_SOA_TARGET, FS_ITEM_SOA_MEASUREMENT, FS_ITEM_SOA_RESULT,
                              FS_ITEM_SOA_CYCLE_RESULT})
        if (deleted && !soaDeleteStationRecords(m_stationId, type))
            deleted = false;
    const bool stored = deleted && writeStation(jobName, closure, serial);
    if (own)
        storage->transaction(stored ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    if (!deleted)
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored;
}

void SoaSetStationDlgC::onSave(CommandC*& command)
{
    // Swapped at once so that each early return below leaves a valid command that does nothing;
    // success replaces it at the end.
    delete command;
    command = new NopCmdC();
    FixStringT jobName;
    soaCurrentJobName(jobName);
    // A height of exactly 0.0 is taken as not entered.
    if (m_height == 0.0)
    {
        focusAdgetOf(*this, HEIGHT_FIELD);
        SoaNotSetHiMsgBoxC box;
        box.run();
        return;
    }
    // Comes after the height test because 0.0 is a value to isComplete and would pass.
    if (!isComplete())
    {
        RodInvalidMsgBoxC box;
        box.run();
        return;
    }
    const std::int16_t closure = m_closure.getSelectedTextId() == TEXT_CLOSING ? 0 : 1;
    double display = INVALID_DOUBLE;
    double serial = INVALID_DOUBLE;
    getSysValueOrInvalid(SOASTATION_VALUE_SERIAL, VALUE_CURRENT, display, serial);
    bool stored = false;
    bool there = false;
    {
        // A station that could not be looked for may be there: nothing is
        // written beside it, and the user is told.
        const FSReadWatchC watch;
        // False can mean that there is no such station or that the lookup failed; the watch,
        // created before the call, tells the two apart.
        there = soaHasStoredStation(m_stationId);
        if (!there && watch.failed())
        {
            IntMemoryFullDlgC box;
            box.run();
            return;
        }
    }
    if (there)
    {
        SoaOverWriteMsgBoxC overwrite;
        if (overwrite.run() != 1)
        {
            refuseStationId();
            return;
        }
        SoaDeleteMsgBoxC confirm;
        if (confirm.run() != 1)
        {
            refuseStationId();
            return;
        }
        stored = replaceStoredStation(jobName, closure, serial);
    }
    else
    {
        stored = writeStation(jobName, closure, serial);
    }
    // A failed write has shown its box; the work data keeps what it held and
    // the dialog stays.
    if (!stored)
        return;
    m_workData->clearStation();
    // The new station starts without targets; while this flag is false, SoaSetTargetDlgC::onSave
    // wants as many entries as there are targets before it writes.
    m_workData->setTargetsSet(false);
    m_workData->setStation(m_stationId);
    m_workData->setClosureMode(static_cast<std::uint16_t>(closure));
    m_workData->setCycleCount(static_cast<std::uint16_t>(m_cycles));
    m_workData->setTargetCount(static_cast<std::uint16_t>(m_targets));
    delete command;
    command = answer(SoaApplC::VALUE_FORWARD);
}

void SoaSetStationDlgC::onTargets(CommandC*& command)
{
    delete command;
    if (!m_workData->isStationSet())
    {
        SoaNotSetStnMsgBoxC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    command = answer(SoaApplC::VALUE_FORWARD);
}
