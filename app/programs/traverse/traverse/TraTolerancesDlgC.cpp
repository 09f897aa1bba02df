/*
 * Runs the tolerance dialog as an editor on two levels: the fields write into edit copies, and a
 * field's command then carries its copy, once in range, into the dialog's own tolerance object.
 * The job and the system values are written only when Accept calls store. handleEvent sends
 * commands without a target through filterCommand, which passes user commands on to onCommand with
 * the id of the adget they point at. View-only mode locks the fields and answers the flow instead
 * of closing.
 */
#include "app/programs/traverse/traverse/TraTolerancesDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/UserDlgCmdC.h"

TraTolerancesDlgC::TraTolerancesDlgC(bool viewOnly)
    : CommonBaseDlgC(DIALOG_ID), m_editAngle(INVALID_DOUBLE), m_editDistance{}, m_viewOnly(viewOnly),
      m_command(CMD_KIND_USER, 0)
{
    m_tolerances.loadFromSystemValues();
    m_tolerances.loadFromJob();
    m_checkList = new SelectionListAdgC(CHECK_LIST);
    m_checkList->addItemTextId(TEXT_ON, &m_command);
    m_checkList->addItemTextId(TEXT_OFF, &m_command);
    for (int i = 0; i < 5; ++i)
        m_pads[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_PAD + i), &m_padTexts[i], nullptr);
    // The fields work on the addresses of the edit copies, so these members must outlive them; the
    // destructor body deletes the fields before the members go.
    m_angleField = new AngleAdgC(ANGLE_FIELD, &m_editAngle, &m_command, 0);
    for (int i = 0; i < 4; ++i)
        m_distanceFields[i] =
            new DistanceAdgC(static_cast<std::int16_t>(FIRST_DISTANCE_FIELD + i), &m_editDistance[i], &m_command, 0, 0.0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_command);
    m_softkeys->addSoftkey(KEY_DEFAULTS, &m_command);
    revertEdits();
}

TraTolerancesDlgC::~TraTolerancesDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_angleField;
    for (StringAdgC* pad : m_pads)
        delete pad;
    delete m_checkList;
}

void TraTolerancesDlgC::lock(AdgetC& adget, bool locked)
{
    adget.setStateFlag(locked);
    adget.setSecondFlag(locked);
}

void TraTolerancesDlgC::updateEditStates()
{
    // View-only wins over the switch: the fields stay locked there even when checking is on.
    const bool locked = m_viewOnly || m_checkList->getSelectedTextId() == TEXT_OFF;
    lock(*m_angleField, locked);
    for (DistanceAdgC* field : m_distanceFields)
        lock(*field, locked);
}

void TraTolerancesDlgC::revertEdits()
{
    m_editAngle = m_tolerances.getAngleTolerance();
    m_editDistance[0] = m_tolerances.getDistanceTolerance1();
    m_editDistance[1] = m_tolerances.getDistanceTolerance2();
    m_editDistance[2] = m_tolerances.getDistanceTolerance3();
    m_editDistance[3] = m_tolerances.getDistanceTolerance4();
    // Index 0 is On and 1 is Off, in the order the constructor added the items.
    m_checkList->setSelectionAndInitial(m_tolerances.getCheckOn() ? 0 : 1);
}

void TraTolerancesDlgC::activate()
{
    DialogAdgC::activate();
    updateEditStates();
    if (m_viewOnly)
    {
        lock(*m_checkList, true);
        m_softkeys->setSoftkeyState(KEY_DEFAULTS, 2);
    }
}

void TraTolerancesDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ESC && command == nullptr)
    {
        command = cancel();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
    {
        // A command that names no target is claimed for this dialog and handled at once;
        // filterCommand may delete it or put another in its place, so the pointer must be read
        // anew afterwards.
        command->setTarget(this);
        filterCommand(command);
    }
}

void TraTolerancesDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const auto* from = dynamic_cast<const AdgetC*>(command->getTarget());
    onCommand(from != nullptr ? from->getId() : 0, command);
}

// Owns the command it is given: a handled one is deleted and replaced by null or by the answer, so
// it does not travel further. A softkey press that is not handled, such as Defaults in view-only
// mode, leaves the command as it came.
void TraTolerancesDlgC::onCommand(std::int16_t from, CommandC*& command)
{
    if (from == SOFTKEY_BAR)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == KEY_ACCEPT)
        {
            delete command;
            command = accept();
        }
        else if (pressed == KEY_DEFAULTS && !m_viewOnly)
        {
            delete command;
            command = nullptr;
            setDefaultValues();
        }
        return;
    }
    delete command;
    command = nullptr;
    if (from == CHECK_LIST)
    {
        m_tolerances.setCheckOn(m_checkList->getSelectedTextId() == TEXT_ON);
        updateEditStates();
    }
    else if (from == ANGLE_FIELD)
    {
        // Out of range: the value in force is shown again.
        if (!(m_editAngle >= 0.0 && m_editAngle <= MAX_ANGLE))
            m_editAngle = m_tolerances.getAngleTolerance();
        else
            m_tolerances.setAngleTolerance(m_editAngle);
    }
    else if (from >= FIRST_DISTANCE_FIELD && from < FIRST_DISTANCE_FIELD + 4)
    {
        const int index = from - FIRST_DISTANCE_FIELD;
        const double inForce[] = {m_tolerances.getDistanceTolerance1(), m_tolerances.getDistanceTolerance2(),
                                  m_tolerances.getDistanceTolerance3(), m_tolerances.getDistanceTolerance4()};
        // The negated range also turns away NaN. 99.0 passes, 99.5 does not: the field then shows
        // the tolerance in force again and nothing is marked changed.
        if (!(m_editDistance[index] >= 0.0 && m_editDistance[index] <= MAX_DISTANCE))
        {
            m_editDistance[index] = inForce[index];
            return;
        }
        switch (index)
        {
        case 0:
            m_tolerances.setDistanceTolerance1(m_editDistance[index]);
            break;
        case 1:
            m_tolerances.setDistanceTolerance2(m_editDistance[index]);
            break;
        case 2:
            m_tolerances.setDistanceTolerance3(m_editDistance[index]);
            break;
        default:
            m_tolerances.setDistanceTolerance4(m_editDistance[index]);
            break;
        }
    }
}

CommandC* TraTolerancesDlgC::viewAnswer()
{
    auto* answer = new UserDlgCmdC(0, VIEW_ANSWER);
    answer->setTarget(this);
    return answer;
}

CommandC* TraTolerancesDlgC::closeCommand()
{
    auto* close = new DlgCmdC(DIALOG_ID);
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

CommandC* TraTolerancesDlgC::accept()
{
    if (m_viewOnly)
        return viewAnswer();
    // store answers 0 in either case and shows its own box on failure, so there is no result to
    // test before closing.
    m_tolerances.store();
    return closeCommand();
}

CommandC* TraTolerancesDlgC::cancel()
{
    // The edits live in this dialog's tolerance object alone, so closing without store drops them.
    return m_viewOnly ? viewAnswer() : closeCommand();
}

void TraTolerancesDlgC::setDefaultValues()
{
    // Marking the change makes a later Accept write the defaults even when a record was loaded;
    // until then they exist only in this dialog.
    m_tolerances.setDefaults(true);
    revertEdits();
    updateEditStates();
}
