/*
 * Collects a point id and a height for each target of the station and stores them together.
 * m_slots holds all targets, while the fields edit just m_pointId and m_height: showSlot copies a
 * slot into the fields and takeShown copies the fields back, so typed input that was not taken is
 * lost when another slot is shown. Next checks, takes and moves on; Save checks, writes all slots
 * in place of the stored targets and then answers forward. The station must already be in the work
 * data, since its id and target count are read from there.
 */
#include "app/programs/traverse/setsofangles/SoaSetTargetDlgC.h"

#include <cstring>

#include "app/framework/AdgetC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

SoaSetTargetDlgC::SoaSetTargetDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID),
      m_workData(application != nullptr ? application->getWorkData() : SoaWorkDataC::getInstance()), m_entered(0),
      m_slotCount(SLOTS), m_shown(1), m_activated(false), m_number(1.0), m_height(INVALID_DOUBLE),
      m_command(DIALOG_ID, 0), m_list(TARGET_LIST), m_numberField(NUMBER_FIELD, &m_number, nullptr),
      m_pointField(POINT_FIELD, &m_pointId, nullptr), m_heightField(HEIGHT_FIELD, &m_height, nullptr, 0, 0.0),
      m_softkeys(SOFTKEY_BAR)
{
    // An unset or impossible count (after a failed station write) keeps to
    // the slots there are.
    const std::uint16_t count = m_workData->getTargetCount();
    // Keeps the later indexing inside m_slots: a count of 0 becomes 2, 5 stays 5 and 12 becomes 8.
    m_slotCount = count < 2 ? 2 : (count > SLOTS ? SLOTS : count);
    m_numberField.setDecimals(0);
    m_numberField.setRange(1.0, m_slotCount);
    m_list.addItemText(&m_numberText, nullptr);
    m_list.setSelectionAndInitial(0);
    m_softkeys.addSoftkey(KEY_NEXT, &m_command);
    m_softkeys.addSoftkey(KEY_SAVE, &m_command);
    char station[FS_TEXT_CAPACITY] = {};
    m_workData->getStationId().toNarrow(station, sizeof station);
    for (int number = 1; number <= m_slotCount; ++number)
    {
        const FSSoaTgInfoC stored = m_workData->findTargetInfo(m_workData->getStationId(), number);
        // The record is used only if it names this station and this number; otherwise the slot
        // keeps its default content and is not taken for a stored target.
        if (std::strcmp(stored.m_id1, station) == 0 && stored.m_number == number)
            m_slots[number - 1] = stored;
    }
    m_numberText.format("%d", m_shown);
}

SoaSetTargetDlgC::~SoaSetTargetDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

bool SoaSetTargetDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_list.isUsable() && m_numberField.isUsable() && m_pointField.isUsable() &&
           m_heightField.isUsable() && m_softkeys.isUsable();
}

const FSSoaTgInfoC& SoaSetTargetDlgC::getSlot(int number) const
{
    // A number outside 1 to SLOTS gives the first slot, so the reference is valid for whatever is
    // passed. The bound is the array size, not m_slotCount.
    return m_slots[number >= 1 && number <= SLOTS ? number - 1 : 0];
}

void SoaSetTargetDlgC::showSlot(int number)
{
    // An out-of-range number leaves the display and m_shown alone, which keeps m_shown - 1 a valid
    // index for takeShown.
    if (number < 1 || number > m_slotCount)
        return;
    m_shown = number;
    m_numberText.format("%d", number);
    m_number = number;
    const FSSoaTgInfoC& slot = m_slots[number - 1];
    m_pointId.assignNarrow(slot.m_id2);
    m_height = slot.m_value;
}

void SoaSetTargetDlgC::step(int direction)
{
    // Wraps at both ends: with 3 targets, left from 1 shows 3 and right from 3 shows 1.
    showSlot(direction < 0 ? (m_shown == 1 ? m_slotCount : m_shown - 1) : (m_shown == m_slotCount ? 1 : m_shown + 1));
}

void SoaSetTargetDlgC::activate()
{
    // Once per opening: a box over the dialog must not undo what was typed.
    if (!m_activated)
    {
        m_activated = true;
        // The first slot is loaded into the fields only when the targets are already set;
        // otherwise the dialog opens with an empty id and height.
        if (m_workData->isTargetsSet())
        {
            showSlot(1);
            focusAdgetOf(*this, TARGET_LIST);
        }
        m_number = m_shown;
    }
    UserDialogAdgC::activate();
}

CommandC* SoaSetTargetDlgC::answer(std::int32_t value)
{
    auto* done = new UserDlgCmdC(DIALOG_ID, value);
    done->setTarget(this);
    return done;
}

void SoaSetTargetDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    const DialogWidgetIC* widget = getDialogWidget();
    // The arrows are caught before the base class sees them, and only while the number list has
    // the focus, so that they keep their usual use in the input fields.
    if (command == nullptr && (code == KEY_LEFT || code == KEY_RIGHT) && widget != nullptr &&
        widget->isFocusedChild(m_list))
    {
        step(code == KEY_LEFT ? -1 : 1);
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (command == nullptr && code == KEY_ESC)
        command = answer(SoaApplC::VALUE_BACK);
}

void SoaSetTargetDlgC::filterCommand(CommandC*& command)
{
    auto* user = dynamic_cast<UserDlgCmdC*>(command);
    // A null command, one of another type, a forward answer and the dialog's own answers go to the
    // base class. What remains comes from an adget, and of those just the softkeys are acted on.
    if (user == nullptr || user->getDialogValue() == SoaApplC::VALUE_FORWARD || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    if (from == nullptr || from->getId() != SOFTKEY_BAR)
        return;
    const std::int16_t pressed = m_softkeys.getPressedSoftkey();
    if (pressed == KEY_NEXT)
        onNextTarget(command);
    else if (pressed == KEY_SAVE)
        onSave(command);
}

bool SoaSetTargetDlgC::checkShown()
{
    if (!(m_height < INVALID_DOUBLE) || !(m_number < INVALID_DOUBLE) || m_pointId.isEmpty())
    {
        RodInvalidMsgBoxC box;
        box.run();
        return false;
    }
    // The id must differ from the station and from the other slots in use. The shown slot is
    // skipped, or retaking an unchanged target would clash with itself, and so are slots still
    // empty. The loop ends at the first clash.
    bool unique = m_pointId.differs(m_workData->getStationId());
    for (int number = 1; number <= m_slotCount && unique; ++number)
    {
        FixStringT other;
        other.assignNarrow(m_slots[number - 1].m_id2);
        unique = number == m_shown || other.isEmpty() || m_pointId.differs(other);
    }
    if (!unique)
    {
        m_pointId.clear();
        focusAdgetOf(*this, POINT_FIELD);
        SoaPtRenameMsgBoxC box;
        box.run();
        return false;
    }
    return true;
}

void SoaSetTargetDlgC::takeShown()
{
    FSSoaTgInfoC& slot = m_slots[m_shown - 1];
    slot.reset();
    m_workData->getStationId().toNarrow(slot.m_id1, sizeof slot.m_id1);
    m_pointId.toNarrow(slot.m_id2, sizeof slot.m_id2);
    slot.m_number = m_shown;
    slot.m_value = m_height;
    // onSave compares this count with m_slotCount. With 3 targets, Next on 1 and 2 brings it to 2
    // and Save on 3 makes it 3, which is enough.
    ++m_entered;
}

void SoaSetTargetDlgC::onNextTarget(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (!checkShown())
        return;
    takeShown();
    // On the last slot Next takes the input but stays there, as only the arrows wrap.
    if (m_shown < m_slotCount)
    {
        showSlot(m_shown + 1);
        focusAdgetOf(*this, POINT_FIELD);
    }
}

bool SoaSetTargetDlgC::writeTargets(const FixStringT& jobName)
{
    // The stored targets go only together with the new ones in place.
    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    const FixStringT station = m_workData->getStationId();
    // Old targets that could not be deleted (or read) stay: no new ones
    // beside them.
    const bool deleted = soaDeleteStationRecords(station, FS_ITEM_SOA_TARGET);
    // Starting from the result of the delete means that no slot is written after a failed one. The
    // loop also stops at the first failed write, and the rollback then covers the deletes as well.
    bool stored = deleted;
    for (int number = 1; number <= m_slotCount && stored; ++number)
    {
        const FSSoaTgInfoC& slot = m_slots[number - 1];
        FixStringT target;
        target.assignNarrow(slot.m_id2);
        FSRecordRefT ref;
        storeSetsTargetInfo(ref, jobName, station, target, slot.m_value, number);
        stored = ref.isValid();
    }
    if (own)
        storage->transaction(stored ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    if (!deleted)
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored;
}

void SoaSetTargetDlgC::onSave(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    FixStringT jobName;
    soaCurrentJobName(jobName);
    if (!checkShown())
        return;
    // Earlier slots are taken by Next; the last one has no next slot, so Save takes it.
    if (m_shown == m_slotCount)
        takeShown();
    if (!m_workData->isTargetsSet() && m_entered < m_slotCount)
    {
        SoaNotSetTgMsgBoxC box;
        box.run();
        return;
    }
    // A failed write has shown its box; nothing is kept of it.
    if (!writeTargets(jobName))
        return;
    // Set only after the write succeeded; a later opening then starts by showing slot 1.
    m_workData->setTargetsSet(true);
    delete command;
    command = answer(SoaApplC::VALUE_FORWARD);
}
