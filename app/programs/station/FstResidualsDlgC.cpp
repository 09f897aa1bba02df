/*
 * Shows the residuals of one target and changes the target set on request. The fields hold the
 * addresses of members, which showTarget refills for the target at data.currentTarget, so paging
 * needs no new fields. The arrow keys page after the list has taken them. Softkeys listed with -2
 * come through the base's filterCommand to onSoftkey; their actions ask in a message box first,
 * change the set only on the answer 1, and then leave the dialog with 1 or 16.
 */
#include "app/programs/station/FstResidualsDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FstDeletePtMsgBoxC.h"
#include "app/programs/station/FstDisablePtMsgBoxC.h"
#include "app/programs/station/FstEnablePtMsgBoxC.h"
#include "app/programs/station/FstRemeasPtMsgBoxC.h"

namespace
{
const FstResultsBaseDlgC::SoftkeyValueT FSTRESIDUALS_SOFTKEYS[] = {
    {3850, 4}, {3851, 10}, {3852, -2}, {3853, 0}, {3854, -2}, {3855, -2}};
} // namespace

FstResidualsDlgC::FstResidualsDlgC(FreeStationDataT& data)
    : FstResultsBaseDlgC(DIALOG_ID, data, 3849), m_listCommand(CMD_KIND_USER, 0)
{
    m_list = new SelectionListAdgC(LIST);
    m_list->addItemText(&m_pointId, &m_listCommand);
    m_list->setSelectionAndInitial(0);
    m_direction = new AngleDifferenceAdgC(3842, &m_residuals.direction, nullptr, 0);
    m_distances[0] = new DistanceAdgC(3843, &m_residuals.distance, nullptr, 0, INVALID_DOUBLE);
    m_distances[1] = new DistanceAdgC(3844, &m_residuals.transverse, nullptr, 0, INVALID_DOUBLE);
    m_distances[2] = new DistanceAdgC(3845, &m_residuals.height, nullptr, 0, INVALID_DOUBLE);
    for (int i = 0; i < 3; ++i)
        m_countFields[i] = new StringAdgC(static_cast<std::int16_t>(3846 + i), &m_counts[i], nullptr);
    addSoftkeys(FSTRESIDUALS_SOFTKEYS, 6);
    // Fills the texts only; the softkey states follow in refreshTexts when the dialog is
    // activated.
    showTarget(data.currentTarget);
}

FstResidualsDlgC::~FstResidualsDlgC()
{
    // The base destructor hides the dialog too, but only after these fields are gone, so it has to
    // happen here first.
    hide();
    for (StringAdgC* field : m_countFields)
        delete field;
    for (DistanceAdgC* field : m_distances)
        delete field;
    delete m_direction;
    delete m_list;
}

void FstResidualsDlgC::refreshTexts()
{
    showTarget(getData().currentTarget);
    updateSoftkeys();
}

// Also makes the target the current one, so the softkey actions work on the target shown. The
// index counts from 0 and the display from 1: index 2 shows as "3".
void FstResidualsDlgC::showTarget(std::int16_t index)
{
    FreeStationDataT& data = getData();
    data.currentTarget = index;
    m_pointId.assignNarrow(data.targetSet.getTarget(index).point.getPointId());
    m_residuals = residualsOfTarget(data, index);
    m_counts[0].format("%d", index + 1);
    formatCounts(m_counts[1], m_counts[2]);
}

void FstResidualsDlgC::stepTarget(int step)
{
    const int n = getData().targetSet.countNamedTargets();
    int index = getData().currentTarget + step;
    // Paging wraps around: with 5 targets, a step right from 4 gives 5 and so 0, a step left from
    // 0 gives -1 and so 4. With no named target a step left gives -1 again, which the next check
    // turns into 0.
    if (index < 0 || index >= n)
        index = step > 0 ? 0 : n - 1;
    if (index < 0)
        index = 0;
    showTarget(static_cast<std::int16_t>(index));
    updateSoftkeys();
}

void FstResidualsDlgC::updateSoftkeys()
{
    FreeStationDataT& data = getData();
    const std::int16_t all = data.targetSet.countObservations();
    const std::int16_t enabled = data.targetSet.countEnabledObservations();
    const TargetMeasT& current = data.targetSet.getTarget(data.currentTarget);
    SoftkeysAdgC& bar = getSoftkeys();
    // One softkey serves both directions, labelled by the target's disabled flag. Enabling is
    // offered whenever there are more than three observations. Disabling also depends on the
    // enabled ones: with five it is offered, with exactly four only if the current target has no
    // distance, with fewer not at all.
    if (all > 3)
    {
        bar.setSoftkeyState(SOFTKEY_DELETE, 0);
        if (current.disabled != 0)
        {
            bar.setSoftkeyState(SOFTKEY_DISABLE, 0);
            bar.setSoftkeyOption(SOFTKEY_DISABLE, LABEL_ENABLE);
        }
        else if (enabled > 4 || (enabled == 4 && !current.hasDistance()))
        {
            bar.setSoftkeyState(SOFTKEY_DISABLE, 0);
            bar.setSoftkeyOption(SOFTKEY_DISABLE, LABEL_DISABLE);
        }
        else
        {
            bar.setSoftkeyState(SOFTKEY_DISABLE, 2);
        }
    }
    else
    {
        // Leaving a target out would leave fewer than three observations.
        bar.setSoftkeyState(SOFTKEY_DELETE, 2);
        bar.setSoftkeyState(SOFTKEY_DISABLE, 2);
    }
    // The distance fields follow the target's disabled flag, so this must run again after each
    // change of target.
    const std::int32_t state = current.disabled != 0 ? 2 : 0;
    for (DistanceAdgC* field : m_distances)
        field->setEditState(this, state);
}

void FstResidualsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const bool arrow = key != nullptr && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT);
    FstResultsBaseDlgC::handleEvent(event, command);
    if (arrow && command != nullptr && command->getTarget() == m_list)
    {
        // The list answered the key: it has the focus.
        stepTarget(key->getKeyCode() == KEY_RIGHT ? 1 : -1);
        // The page has been turned, so the list's command is replaced and does not travel on.
        delete command;
        command = new NopCmdC();
    }
}

void FstResidualsDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    // A key that a field has already answered is left alone. Esc leaves with 4, the same value as
    // softkey 3850.
    if (command == nullptr && key.getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

void FstResidualsDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == SOFTKEY_REMEASURE)
        remeasure(command);
    else if (softkey == SOFTKEY_DELETE)
        deleteTarget(command);
    else if (softkey == SOFTKEY_DISABLE)
        toggleDisabled(command);
}

void FstResidualsDlgC::remeasure(CommandC*& command)
{
    FreeStationDataT& data = getData();
    FstRemeasPtMsgBoxC box(m_pointId);
    if (box.run() != 1)
    {
        // A refusal also clears a request left from before. The command stays null, and the base
        // puts a NopCmdC in its place.
        data.remeasure = 0;
        return;
    }
    TargetMeasT& target = data.targetSet.getTarget(data.currentTarget);
    // Both faces count as not measured from here on, and the target is enabled again, before the
    // dialog leaves with 16.
    target.faceOne.setMeasured(false);
    target.faceTwo.setMeasured(false);
    target.disabled = 0;
    data.remeasure = 1;
    leaveWith(16, command);
}

void FstResidualsDlgC::deleteTarget(CommandC*& command)
{
    FreeStationDataT& data = getData();
    // The limit of updateSoftkeys is checked again here, before the question is asked.
    if (data.targetSet.countObservations() <= 3)
        return;
    FstDeletePtMsgBoxC box(m_pointId);
    if (box.run() != 1)
        return;
    // Closes the gap by moving the later targets down one place: with n = 5 and target 1 deleted,
    // 2, 3 and 4 move to 1, 2 and 3, and place 4 is emptied. Without the emptying the last target
    // would stand in the set twice.
    const std::int16_t n = data.targetSet.countNamedTargets();
    for (std::int16_t k = data.currentTarget; k + 1 < n; ++k)
        data.targetSet.setTarget(k, data.targetSet.getTarget(k + 1));
    if (n > 0)
        emptyFreeStationTarget(data.targetSet.getTarget(n - 1));
    // n was counted before the deletion; targetCount goes down only if it agreed with that number.
    if (data.targetCount == static_cast<std::uint16_t>(n) && n > 0)
        --data.targetCount;
    // After deleting the last target the index would point at the emptied place, so it steps back:
    // from 4 to 3 with n = 5. Otherwise it stays and names the target that moved up.
    if (data.currentTarget == n - 1 && data.currentTarget > 0)
        --data.currentTarget;
    leaveWith(1, command);
}

void FstResidualsDlgC::toggleDisabled(CommandC*& command)
{
    FreeStationDataT& data = getData();
    TargetMeasT& target = data.targetSet.getTarget(data.currentTarget);
    // The same flag chooses the softkey's label, so the question asked matches the label shown.
    if (target.disabled != 0)
    {
        FstEnablePtMsgBoxC box(m_pointId);
        if (box.run() != 1)
            return;
        target.disabled = 0;
        leaveWith(1, command);
        return;
    }
    FstDisablePtMsgBoxC box(m_pointId);
    if (box.run() != 1)
        return;
    target.disabled = 1;
    // The flag has to be set before this call, or the target just disabled would not be among
    // those moved. Enabling does not reorder the set.
    moveDisabledTargetsToEnd(data);
    leaveWith(1, command);
}

bool FstResidualsDlgC::isUsable() const
{
    return FstResultsBaseDlgC::isUsable() && m_list->isUsable() && m_direction->isUsable() &&
           m_distances[0]->isUsable() && m_distances[1]->isUsable() && m_distances[2]->isUsable();
}
