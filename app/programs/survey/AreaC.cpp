/*
 * Runs the area program as a state machine in which each state owns one dialog. Events go to the
 * dialog stack first; the commands that come back are sorted by kind, and a dialog's answer is
 * mapped to the next state by the dialog's id and its value. Points taken from a job search
 * produce no answer, so start() checks for them when the program resumes. The calculation lives
 * here and outlasts the dialogs, which are deleted and rebuilt at each change of state.
 */
#include "app/programs/survey/AreaC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/AreVolumeDlgC.h"
#include "app/programs/survey/Area1DlgC.h"
#include "app/programs/survey/Area2DlgC.h"
#include "app/programs/survey/Area3DMeasDlgC.h"
#include "app/programs/survey/AreaMdhDlgC.h"
#include "app/services/SureToTerminateDlgC.h"

AreaC::AreaC() : m_state(STATE_NONE), m_dialog(nullptr), m_setupCommand(CMD_KIND_USER, 0)
{
    m_title.loadText(TITLE_TEXT);
}

AreaC::~AreaC()
{
    // Whatever lies above the state's dialog is deleted as it is popped. The state's dialog is
    // deleted through m_dialog instead, because after stop() it exists without being on the stack.
    while (getTopDialog() != nullptr && getTopDialog() != m_dialog)
        delete popDialog();
    if (m_dialog != nullptr && getTopDialog() == m_dialog)
        popDialog();
    delete m_dialog;
    m_dialog = nullptr;
}

// Replaces the current dialog with the one for the given state. The caller's dialog is deleted in
// here, so nothing may use it, or a command target pointing to it, after the call. STATE_NONE or
// an unknown value leaves the program without a dialog.
void AreaC::showState(std::int32_t state)
{
    if (getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG)
        delete popDialog();
    if (m_state >= STATE_SETUP && m_state <= STATE_PLANE)
    {
        if (m_dialog != nullptr && getTopDialog() == m_dialog)
            popDialog();
        // The old dialog goes before the new one takes over the shared ids.
        delete m_dialog;
        m_dialog = nullptr;
    }
    m_state = state;
    switch (state)
    {
    case STATE_SETUP:
        m_dialog = new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
        break;
    case STATE_POINTS:
        m_dialog = new Area1DlgC(this);
        break;
    case STATE_RESULTS:
        m_dialog = new Area2DlgC(this);
        break;
    case STATE_VOLUME:
        m_dialog = new AreVolumeDlgC(this);
        break;
    case STATE_FIRST_HEIGHT:
        m_dialog = new AreaMdhDlgC(AreaMdhDlgC::FIRST_DIALOG, this);
        break;
    case STATE_SECOND_HEIGHT:
        m_dialog = new AreaMdhDlgC(AreaMdhDlgC::SECOND_DIALOG, this);
        break;
    case STATE_PLANE:
        m_dialog = new Area3DMeasDlgC(this);
        break;
    default:
        return;
    }
    // A dialog that can't be pushed is dropped at once while m_state keeps the new value; the next
    // start() then sees a null m_dialog and begins again at the set-up.
    if (!pushDialog(m_dialog))
    {
        delete m_dialog;
        m_dialog = nullptr;
    }
}

bool AreaC::start()
{
    devMeasAngle();
    if (m_dialog == nullptr)
    {
        showState(STATE_SETUP);
    }
    else
    {
        if (!holdsDialog(m_dialog))
            pushDialog(m_dialog);
        // The state determines the class of m_dialog, which is what the static_casts here rely on.
        // isDone() is set only by a height taken from the job; a measured height moves on through
        // onDialogCommand.
        if (m_state == STATE_FIRST_HEIGHT && static_cast<AreaMdhDlgC*>(m_dialog)->isDone())
        {
            showState(STATE_SECOND_HEIGHT);
        }
        else if (m_state == STATE_SECOND_HEIGHT && static_cast<AreaMdhDlgC*>(m_dialog)->isDone())
        {
            showState(STATE_VOLUME);
        }
        else if (m_state == STATE_PLANE)
        {
            if (static_cast<Area3DMeasDlgC*>(m_dialog)->getPoint().isValid3D() &&
                m_calc.getPlane().getPointCount() >= 3)
            {
                // Points are added to the plane directly, without the calculation's flag being
                // touched, so the 3D results have to be marked stale by hand.
                m_calc.invalidate();
                showState(STATE_POINTS);
            }
        }
        else if (m_state == STATE_POINTS)
        {
            // An application above may have edited a point: the view is
            // drawn anew and the results follow.
            if (auto* points = dynamic_cast<Area1DlgC*>(m_dialog))
                points->pointsChanged();
        }
    }
    // A stop under a dialog opened over it left it stacked: never twice.
    if (m_dialog != nullptr && !holdsDialog(m_dialog))
        pushDialog(m_dialog);
    // With an empty stack there is nothing to show, and the program reports that it did not start.
    if (getTopDialog() == nullptr)
        return false;
    return ApplicationC::start();
}

bool AreaC::stop()
{
    // The base class stops first, while the dialogs are still stacked. Then the function dialog is
    // deleted, but the state's own dialog is only popped, so its inputs are there when start()
    // pushes it again.
    const bool stopped = UserApplicationC::stop();
    if (getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG)
        delete popDialog();
    // The dialog stays the program's while it is parked.
    if (getTopDialog() != nullptr && getTopDialog() == m_dialog)
        popDialog();
    return stopped;
}

void AreaC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // ESC is handled here only if no dialog made a command of it. A dialog that answers VALUE_BACK
    // therefore takes precedence over leaving to the set-up.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void AreaC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_USER)
        onSetupConfirmed(command);
    else if (command->getKind() == CMD_KIND_USER_DLG)
        onDialogCommand(command);
    else
        ApplicationC::filterCommand(command);
}

void AreaC::onSetupConfirmed(CommandC*& command)
{
    // The area pushes its own dialog: the answer is a no-operation.
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* {
            static_cast<AreaC&>(program).showState(STATE_POINTS);
            return nullptr;
        },
        command);
}

// Values are read together with the dialog that sent them, since numbers are shared: 4 from
// Area1DlgC opens the volume, while 4 from Area2DlgC goes back to the points.
void AreaC::onDialogCommand(CommandC*& command)
{
    const auto* dialog = dynamic_cast<const DialogAdgC*>(command->getTarget());
    const auto* value = dynamic_cast<const UserDlgCmdC*>(command);
    const std::int16_t from = dialog != nullptr ? dialog->getId() : 0;
    const std::int32_t what = value != nullptr ? value->getDialogValue() : 0;
    // Id and value are taken out beforehand and the command is replaced before any showState,
    // which deletes the very dialog the command points to.
    delete command;
    command = new NopCmdC();
    switch (from)
    {
    case Area1DlgC::DIALOG_ID:
        if (what == VALUE_NEXT)
            showState(STATE_RESULTS);
        else if (what == VALUE_VOLUME)
            showState(STATE_VOLUME);
        else if (what == VALUE_PLANE)
        {
            // The old plane is dropped on entry, so the three points are always taken afresh and
            // the counter begins at "1/3".
            m_calc.getPlane().reset();
            showState(STATE_PLANE);
        }
        return;
    case Area2DlgC::DIALOG_ID:
        if (what == VALUE_NEXT)
        {
            m_calc.clear();
            showState(STATE_POINTS);
        }
        else if (what == VALUE_BACK)
        {
            showState(STATE_POINTS);
        }
        else if (what == VALUE_END)
        {
            int answer = 0;
            {
                // The inner block destroys the box before showState exchanges the dialog beneath
                // it.
                SureToTerminateDlgC box;
                answer = box.run();
            }
            if (answer == 1)
            {
                m_calc.clear();
                showState(STATE_SETUP);
            }
        }
        return;
    case AreVolumeDlgC::DIALOG_ID:
        if (what == VALUE_NEXT)
            showState(STATE_FIRST_HEIGHT);
        else if (what == VALUE_BACK || what == VALUE_LEAVE)
            showState(STATE_POINTS);
        return;
    case AreaMdhDlgC::FIRST_DIALOG:
        if (what == VALUE_NEXT)
            showState(STATE_SECOND_HEIGHT);
        else if (what == VALUE_BACK)
            showState(STATE_VOLUME);
        return;
    case AreaMdhDlgC::SECOND_DIALOG:
        if (what == VALUE_NEXT || what == VALUE_BACK)
            showState(STATE_VOLUME);
        return;
    case Area3DMeasDlgC::DIALOG_ID:
        // After the first and second plane point the count is 1 or 2, so nothing happens and the
        // dialog stays open for the next one.
        if (what == VALUE_NEXT && m_calc.getPlane().getPointCount() > 2)
        {
            m_calc.invalidate();
            showState(STATE_POINTS);
        }
        else if (what == VALUE_BACK)
        {
            m_calc.getPlane().reset();
            showState(STATE_POINTS);
        }
        return;
    default:
        return;
    }
}

void AreaC::onEscape(CommandC*& command)
{
    command = new NopCmdC();
    // Only collected points are worth a question; an answer of 0 keeps them and the dialog. In
    // other cases the calculation is cleared and the set-up returns.
    if (m_state == STATE_POINTS && m_calc.getPointCount() > 0)
    {
        int answer = 0;
        {
            SureToTerminateDlgC box;
            answer = box.run();
        }
        if (answer == 0)
            return;
    }
    m_calc.clear();
    showState(STATE_SETUP);
}
