/*
 * Shows one tolerance set at a time for viewing or editing, in four dialog variants that share
 * this code and differ by dialog id. The fields work on edit members, onCommand carries finished
 * entries into m_edited, and applyEdits hands that record to the shared set list. Changing the set
 * writes to the list and the system values at once, so the starting sets are kept for comparison
 * and for putting back. Accept stores according to the variant; leave, or closing without an
 * answer, restores.
 */
#include "app/programs/traverse/undergroundsets/TolUGViewDlgC.h"

#include <string>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/TolSureToTerminateDlgC.h"
#include "app/programs/traverse/undergroundsets/TolSetListT.h"

namespace
{
constexpr unsigned short TOLVIEW_JOB_TEXT = 913;
constexpr std::uint8_t TOLVIEW_CODE_MINING = 87;
constexpr std::uint8_t TOLVIEW_CODE_U = 117;
// The place after the three options, which take places 0 to 2.
constexpr std::uint16_t TOLVIEW_DASHES_ITEM = 3;
// Not editable: the field is left out of the focus order.
constexpr std::int32_t TOLVIEW_LOCKED = 1;
} // namespace

bool TolUGViewDlgC::isVariant(std::int16_t dialogId)
{
    return dialogId == VIEW_ID || dialogId == EDIT_ID || dialogId == INSTRUMENT_ID || dialogId == EDIT_MORE_ID;
}

TolUGViewDlgC::TolUGViewDlgC(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_list(nullptr), m_listGeneration(0), m_listed{}, m_shown(TolSetListT::PRIMARY),
      m_editAngle(INVALID_DOUBLE), m_editDistance{INVALID_DOUBLE, INVALID_DOUBLE}, m_editCount(0.0),
      m_firstActivation(true), m_fromJob(dialogId == VIEW_ID), m_answered(false), m_command(CMD_KIND_USER, 0)
{
    // Until a dialog answers, its commands carry no action.
    m_command.setResult(-1);
    m_dashes.assignNarrow("---");
    m_jobField = new StringAdgC(adgetId(JOB_FIELD), &m_jobName, &m_command);
    m_angleField = new AngleAdgC(adgetId(ANGLE_FIELD), &m_editAngle, &m_command, 0);
    // Relies on the two distance fields having consecutive offsets.
    for (int i = 0; i < 2; ++i)
        m_distanceFields[i] =
            new DistanceAdgC(adgetId(static_cast<std::int16_t>(DISTANCE1_FIELD + i)), &m_editDistance[i], &m_command, 0, 0.0);
    m_countField = new NumericAdgC(adgetId(COUNT_FIELD), &m_editCount, &m_command);
    m_countField->setRange(1.0, 6.0);
    m_countField->setDecimals(0);
    m_optionTextField = new StringAdgC(adgetId(OPTION_TEXT), &m_optionText, &m_command);
    m_setTextField = new StringAdgC(adgetId(SET_TEXT), &m_setNameText, &m_command);
    m_setList = new SelectionListAdgC(adgetId(SET_LIST));
    m_optionList = new SelectionListAdgC(adgetId(OPTION_LIST));
    m_softkeys = new SoftkeysAdgC(adgetId(SOFTKEY_BAR));
    m_softkeys->addSoftkey(adgetId(KEY_LEAVE), &m_command);
    m_softkeys->addSoftkey(adgetId(KEY_ACCEPT), &m_command);

    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TOLVIEW_JOB_TEXT, job) == 0)
        m_jobName.format("%s", job);
    m_list = TolSetListT::instance();
    // Remembered so the destructor can tell whether m_list still points at a living list.
    m_listGeneration = TolSetListT::getGeneration();
    // Without a list the dialog stays unfilled, isUsable answers false and the other methods leave
    // the sets alone.
    if (m_list == nullptr)
        return;
    const bool uploadedListed = m_list->hasUploadedSet() && dialogId != INSTRUMENT_ID;
    // Items are added in index order, so a place in the selection list equals the set's index;
    // refreshFields selects by it.
    for (int i = TolSetListT::PRIMARY; i <= TolSetListT::TERTIARY; ++i)
        m_setList->addItemTextId(TEXT_FIRST_SET + i, &m_command);
    if (uploadedListed)
        m_setList->addItemTextId(TEXT_FIRST_SET + TolSetListT::UPLOADED, &m_command);
    // The instrument's sets only: an uploaded current set gives way to the
    // first.
    if (dialogId == INSTRUMENT_ID && m_list->hasUploadedSet() && m_list->getCurrentSet() == TolSetListT::UPLOADED)
        m_list->setCurrentSet(TolSetListT::PRIMARY);
    for (int i = 0; i < 3; ++i)
        m_optionList->addItemTextId(TEXT_FIRST_OPTION + i, &m_command);
    loadSets();
}

TolUGViewDlgC::~TolUGViewDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // Escaped without an answer (the program's "quit without saving"): what
    // a change of set wrote goes back.
    if (!m_answered && m_list != nullptr && TolSetListT::getGeneration() == m_listGeneration)
        restoreSets();
    delete m_softkeys;
    delete m_optionList;
    delete m_setList;
    delete m_setTextField;
    delete m_optionTextField;
    delete m_countField;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_angleField;
    delete m_jobField;
}

// Takes the copies that hasUnsavedChanges and restoreSets work from. A set not offered in this
// variant is marked unlisted, and is then neither compared nor put back.
void TolUGViewDlgC::loadSets()
{
    for (int i = 0; i < 4; ++i)
    {
        m_listed[i] = i != TolSetListT::UPLOADED || (m_list->hasUploadedSet() && getId() != INSTRUMENT_ID);
        if (m_listed[i])
            m_start[i] = m_list->getSet(i);
    }
}

bool TolUGViewDlgC::isUsable() const
{
    // The null check comes first: without a list there is nothing to show, however usable the
    // adgets are.
    if (m_list == nullptr || !UserDialogAdgC::isUsable())
        return false;
    const AdgetC* adgets[] = {m_jobField,        m_angleField,    m_distanceFields[0], m_distanceFields[1],
                              m_countField,      m_optionTextField, m_setTextField,    m_setList,
                              m_optionList,      m_softkeys};
    for (const AdgetC* adget : adgets)
        if (!adget->isUsable())
            return false;
    return true;
}

void TolUGViewDlgC::activate()
{
    UserDialogAdgC::activate();
    // Only the first activation fetches the set. A later one, such as after a box closed over the
    // dialog, must not overwrite the edits.
    if (!m_firstActivation || m_list == nullptr)
        return;
    m_firstActivation = false;
    m_edited = m_list->getJobOrCurrentSet(m_fromJob);
    refreshFields();
}

// Fills the edit members and the lists from m_edited. The program code can override the count and
// the option, so its rules are applied after the record's own values are read.
void TolUGViewDlgC::refreshFields()
{
    if (m_list == nullptr)
        return;
    const std::uint8_t code = m_list->getProgramCode();
    m_editAngle = m_edited.getFirstTolerance();
    m_editDistance[0] = m_edited.getSecondTolerance();
    m_editDistance[1] = m_edited.getThirdTolerance();
    // Code 87 shows a count of 0 and code 117 a count of 1, whatever the record holds; otherwise
    // the record's count is shown.
    if (code == TOLVIEW_CODE_MINING)
        m_editCount = 0.0;
    else if (code == TOLVIEW_CODE_U)
        m_editCount = 1.0;
    else
        m_editCount = m_edited.getCountSetting();
    if ((code == TOLVIEW_CODE_MINING || code == TOLVIEW_CODE_U) && getId() == EDIT_ID)
        m_countField->setEditState(this, TOLVIEW_LOCKED);
    // Keeps the count at the lower end of the field's range: a record with count 0 shows 1. Code
    // 87 is left out, so its 0 stands.
    if (code != TOLVIEW_CODE_MINING && m_editCount < 1.0)
        m_editCount = 1.0;

    // Options count from 1, list places and texts from 0: option 2 selects place 1 and loads the
    // second text.
    const std::int16_t option = m_edited.getOptionSetting();
    if (option >= 1 && option <= 3)
    {
        m_optionList->setSelectionAndInitial(static_cast<std::uint16_t>(option - 1));
        m_optionText.loadText(TEXT_FIRST_OPTION + option - 1);
    }
    else
    {
        m_optionText.clear();
    }
    // Comes after the option was selected above, so the dashes replace it.
    if (code == TOLVIEW_CODE_MINING)
    {
        m_optionList->setEditState(this, TOLVIEW_LOCKED);
        m_optionList->setItemText(TOLVIEW_DASHES_ITEM, &m_dashes);
        m_optionList->setSelectionAndInitial(TOLVIEW_DASHES_ITEM);
        m_optionText.clear();
    }

    // For an unknown name or an unlisted set, the selected line and m_shown stay as they were.
    const int index = TolSetListT::indexOfName(m_edited.getName());
    if (index < 0 || !m_listed[index])
        return;
    m_setList->setSelectionAndInitial(static_cast<std::uint16_t>(index));
    m_setNameText.loadText(TEXT_FIRST_SET + index);
    m_shown = index;
    if (index == TolSetListT::UPLOADED)
    {
        // An uploaded set keeps its count and option.
        onFocusEnter(*m_optionList, *this);
        onFocusEnter(*m_countField, *this);
    }
}

// The way back from text id to option: the first text gives 1, the third 3, any other selection 0.
std::int16_t TolUGViewDlgC::chosenOption() const
{
    const TEXT_ID id = m_optionList->getSelectedTextId();
    return id >= TEXT_FIRST_OPTION && id < TEXT_FIRST_OPTION + 3 ? static_cast<std::int16_t>(id - TEXT_FIRST_OPTION + 1)
                                                                 : std::int16_t{0};
}

// Place 0 needs no case of its own: the first set's text and any foreign id both end at PRIMARY.
int TolUGViewDlgC::chosenSet() const
{
    const TEXT_ID id = m_setList->getSelectedTextId();
    return id > TEXT_FIRST_SET && id <= TEXT_FIRST_SET + TolSetListT::UPLOADED ? static_cast<int>(id - TEXT_FIRST_SET)
                                                                                : TolSetListT::PRIMARY;
}

// The record keeps its name, and applySet finds the place by that name. The fields therefore go to
// the set that was being shown, even when the selection list already points at another.
void TolUGViewDlgC::applyEdits()
{
    if (m_list == nullptr)
        return;
    m_edited.setFirstTolerance(m_editAngle);
    m_edited.setSecondTolerance(m_editDistance[0]);
    m_edited.setThirdTolerance(m_editDistance[1]);
    m_edited.setCountSetting(static_cast<std::int16_t>(m_editCount));
    m_edited.setOptionSetting(chosenOption());
    m_list->applySet(m_edited);
}

// The order matters: applyEdits must read the fields and the option list before m_edited is
// replaced and refreshFields overwrites them with the new set.
void TolUGViewDlgC::selectSet()
{
    if (m_list == nullptr)
        return;
    // The set left goes into the list (and its system values) at once.
    applyEdits();
    onFocusLeave(*m_optionList, *this);
    onFocusLeave(*m_countField, *this);
    const int chosen = chosenSet();
    m_edited = m_list->getSet(chosen);
    if (chosen == TolSetListT::UPLOADED)
    {
        m_shown = TolSetListT::UPLOADED;
        onFocusEnter(*m_optionList, *this);
        onFocusEnter(*m_countField, *this);
    }
    refreshFields();
}

// Compares what the user can see or edit: the three tolerances, count, option and name. Time
// stamp, application id and job name are left out, so a fresh stamp alone is no change. The
// tolerances must be exactly equal.
bool TolUGViewDlgC::sameSet(const FSTolTraverseC& a, const FSTolTraverseC& b)
{
    return a.getFirstTolerance() == b.getFirstTolerance() && a.getSecondTolerance() == b.getSecondTolerance() &&
           a.getThirdTolerance() == b.getThirdTolerance() && a.getCountSetting() == b.getCountSetting() &&
           a.getOptionSetting() == b.getOptionSetting() && std::string(a.getName()) == b.getName();
}

bool TolUGViewDlgC::hasUnsavedChanges() const
{
    if (m_list == nullptr)
        return false;
    // Showing a set other than the current one counts as a change, even when no value was edited.
    if (m_shown != m_list->getCurrentSet())
        return true;
    for (int i = 0; i < 4; ++i)
    {
        if (!m_listed[i])
            continue;
        // Edits of the shown set may still be in m_edited alone, so that record is compared
        // instead of the list's copy.
        const FSTolTraverseC now = i == m_shown ? m_edited : m_list->getSet(i);
        if (!sameSet(now, m_start[i]))
            return true;
    }
    return false;
}

// Goes through applySet, so an instrument set's system values return along with the list's copy.
// Sets that did not change are not written again.
void TolUGViewDlgC::restoreSets()
{
    if (m_list == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
        if (m_listed[i] && !sameSet(m_list->getSet(i), m_start[i]))
            m_list->applySet(m_start[i]);
}

void TolUGViewDlgC::filterCommand(CommandC*& command)
{
    const auto* from = command != nullptr && command->getKind() == CMD_KIND_USER
                           ? dynamic_cast<const AdgetC*>(command->getTarget())
                           : nullptr;
    // Adget ids are the dialog id plus a fixed offset, so the difference names the same field in
    // all four variants.
    const int offset = from != nullptr ? from->getId() - getId() : 0;
    // Accept and leave point the command at the dialog itself; such a command, like one from
    // outside the field range, is left to the base dialog.
    if (from == nullptr || from == this || offset < JOB_FIELD || offset > SOFTKEY_BAR)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    onCommand(static_cast<std::int16_t>(offset), command);
}

void TolUGViewDlgC::onCommand(std::int16_t offset, CommandC*& command)
{
    if (offset == SOFTKEY_BAR)
    {
        // The pressed softkey comes as a full id and is brought down to an offset to match the key
        // constants.
        const std::int16_t pressed = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
        if (pressed == KEY_ACCEPT)
        {
            // Returns at once, because the command now carries the answer or has already been
            // replaced; the common end below would delete it.
            onAccept(command);
            return;
        }
        if (pressed == KEY_LEAVE)
        {
            onLeave(command);
            return;
        }
    }
    else if (m_list != nullptr)
    {
        switch (offset)
        {
        case ANGLE_FIELD:
            m_edited.setFirstTolerance(m_editAngle);
            break;
        case DISTANCE1_FIELD:
            m_edited.setSecondTolerance(m_editDistance[0]);
            break;
        case DISTANCE2_FIELD:
            m_edited.setThirdTolerance(m_editDistance[1]);
            break;
        case COUNT_FIELD:
            m_edited.setCountSetting(static_cast<std::int16_t>(m_editCount));
            break;
        case SET_LIST:
            // Unlike the plain fields, a new set exchanges the whole edited record.
            selectSet();
            break;
        case OPTION_LIST:
            m_edited.setOptionSetting(chosenOption());
            break;
        default:
            break;
        }
    }
    // The entry is used up here. The caller's pointer gets a NopCmdC in its place, so it does not
    // point at the deleted command.
    delete command;
    command = new NopCmdC();
}

void TolUGViewDlgC::onAccept(CommandC*& command)
{
    if (m_list != nullptr)
    {
        // First of all, so that the list holds the last entries before any set is stored from it.
        applyEdits();
        const int chosen = chosenSet();
        bool stored = true;
        // The instrument variant stores the three instrument sets, the edit variant only makes the
        // chosen set current, and the other two store the chosen set in the measurement job.
        switch (getId())
        {
        case INSTRUMENT_ID:
            stored = m_list->storeAllSets();
            break;
        case EDIT_ID:
            m_list->setCurrentSet(chosen);
            break;
        default:
            stored = m_list->storeSetInJob(chosen);
            break;
        }
        if (!stored)
        {
            // Not in the memory (its box shown): the dialog stays with its
            // edits for another try or leave.
            delete command;
            command = new NopCmdC();
            return;
        }
        // Set only after success: after a failed store the destructor still puts the starting sets
        // back if the dialog is then escaped.
        m_answered = true;
    }
    if (StoCmdC* sto = StoCmdC::fromCommand(command))
    {
        sto->setTarget(this);
        sto->setResult(ANSWER_ACCEPT);
    }
}

void TolUGViewDlgC::onLeave(CommandC*& command)
{
    if (hasUnsavedChanges())
    {
        TolSureToTerminateDlgC box;
        // Any answer but 1 keeps the dialog open with its edits.
        if (box.run() != 1)
        {
            delete command;
            command = new NopCmdC();
            return;
        }
    }
    // Needed even though nothing was accepted: a change of set has already written to the list and
    // the system values.
    restoreSets();
    // The sets are back already, so the destructor need not restore them again.
    m_answered = true;
    if (StoCmdC* sto = StoCmdC::fromCommand(command))
    {
        sto->setTarget(this);
        sto->setResult(ANSWER_LEAVE);
    }
}
