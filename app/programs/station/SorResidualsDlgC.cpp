/*
 * Shows the residuals of one target at a time and pages through the completed targets with the
 * left and right keys. Turning a page moves the current target in the shared SetOrientationDataT
 * itself; refreshResiduals then copies that target's values into the members bound to the fields,
 * so it has to follow turnPage. The dialog ends with a close command, and m_result tells whether
 * the results were asked for or the user is leaving.
 */
#include "app/programs/station/SorResidualsDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorResultsDlgC.h"
#include "platform/CoreTypes.h"

SorResidualsDlgC::SorResidualsDlgC(SetOrientationDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_orientationResidual(INVALID_DOUBLE), m_distanceResidual(INVALID_DOUBLE),
      m_lateralResidual(INVALID_DOUBLE), m_heightResidual(INVALID_DOUBLE), m_data(data), m_result(0),
      m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    m_pageField = new StringAdgC(PAGE_FIELD, &m_pageText, nullptr);
    m_targetList = new SelectionListAdgC(TARGET_LIST);
    m_targetList->addItemText(&m_targetIdText, nullptr);
    m_targetList->setSelectionAndInitial(0);
    m_codeField = new StringAdgC(CODE_FIELD, &m_targetCode, nullptr);
    m_angularField = new AngleDifferenceAdgC(ANGULAR_FIELD, &m_orientationResidual, nullptr, 0);
    m_distanceField = new DistanceAdgC(DISTANCE_FIELD, &m_distanceResidual, nullptr, 0, INVALID_DOUBLE);
    m_lateralField = new DistanceAdgC(LATERAL_FIELD, &m_lateralResidual, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_heightResidual, nullptr, 0, INVALID_DOUBLE);
    // Bound straight to the shared data instead of a member copy, so the data must outlive this
    // field.
    m_orientationField = new AngleAdgC(ORIENTATION_FIELD, data != nullptr ? &data->orientation : nullptr, nullptr, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_RESULTS, &m_closeCommand);
}

SorResidualsDlgC::~SorResidualsDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_orientationField;
    delete m_heightField;
    delete m_lateralField;
    delete m_distanceField;
    delete m_angularField;
    delete m_codeField;
    delete m_targetList;
    delete m_pageField;
}

// The copy is aimed at the dialog, so filterCommand does not mistake it for a softkey and passes
// it to the base.
CommandC* SorResidualsDlgC::makeClose()
{
    CommandC* close = m_closeCommand.clone();
    close->setTarget(this);
    return close;
}

void SorResidualsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The adgets answer first, because onKey recognises a page turn by the target list being the
    // target of their command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(key->getKeyCode(), command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SorResidualsDlgC::onKey(std::int32_t code, CommandC*& command)
{
    if (code == KEY_ESC)
    {
        // ESC wins over whatever an adget answered.
        delete command;
        // Cleared before the question runs, so the caller's slot does not hold a deleted command
        // in the meantime.
        command = nullptr;
        if (SorResultsDlgC::confirmLeave(m_data))
        {
            m_result = RESULT_LEAVE;
            command = makeClose();
        }
        else
        {
            command = new NopCmdC();
        }
        return;
    }
    // Left and right turn the page only if the target list answered the key; otherwise the command
    // stays as it is.
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_targetList)
    {
        turnPage(code == KEY_LEFT ? -1 : 1);
        refreshResiduals();
        delete command;
        command = new NopCmdC();
        return;
    }
    // Keys with these codes are refused with a beep, and a command already made from them is
    // dropped.
    if (code >= 23 && code <= 27)
    {
        devBeepAlarm();
        delete command;
        command = new NopCmdC();
    }
}

void SorResidualsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID &&
        command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_RESULTS)
        {
            m_result = RESULT_RESULTS;
            // The softkey's command still has the bar as its target; it must be turned to the
            // dialog for the close to reach it.
            command->setTarget(this);
        }
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool SorResidualsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_data != nullptr && getKind() == KIND;
}

void SorResidualsDlgC::activate()
{
    refreshResiduals();
    UserDialogAdgC::activate();
}

void SorResidualsDlgC::turnPage(int step)
{
    m_targetIdText.clear();
    if (m_data == nullptr)
        return;
    const int n = m_data->completedTargets;
    int c = m_data->currentTarget + step;
    // Wraps around at both ends. With three completed targets, right from target 3 gives 4 and
    // selects 1, and left from target 1 gives 0 and selects 3.
    if (c <= 0 || c > n)
        c = step < 0 ? n : 1;
    m_data->selectTarget(c);
}

// The members hold copies, so a change in the data shows only after another call. The second of
// five completed targets gives the page text "2/5".
void SorResidualsDlgC::refreshResiduals()
{
    if (m_data == nullptr)
        return;
    if (const SorTargetT* t = m_data->getCurrentTarget())
    {
        m_targetIdText.assignNarrow(t->point.pointId);
        m_targetCode.assignNarrow(t->point.code);
        m_orientationResidual = t->angularResidual;
        m_distanceResidual = t->distanceResidual;
        m_lateralResidual = t->lateralResidual;
        m_heightResidual = t->heightResidual;
    }
    m_pageText.format("%1d/%1d", static_cast<int>(m_data->currentTarget), static_cast<int>(m_data->completedTargets));
}
