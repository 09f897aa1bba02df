#include "app/programs/station/TolUGApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/HeldDialogs.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TraverseTolerancesIC.h"
#include "app/programs/station/TolSureToTerminateDlgC.h"
#include "app/programs/station/TolTolerancesSetDlgC.h"

namespace
{
constexpr std::int16_t TOLUG_VIEW_ID = 19400;
constexpr std::int16_t TOLUG_EDIT_ID = 19435;
constexpr std::int16_t TOLUG_EDIT_MORE_ID = 19485;
}  // namespace

TolUGApplC::TolUGApplC(std::uint8_t programCode)
    : m_state(STATE_START), m_dialog(nullptr), m_programCode(programCode)
{
    devMeasDist(TMC_MEASURE_PRG(3), true);
    if (TraverseTolerancesIC* sets = TraverseTolerancesIC::instance())
        sets->loadToleranceSets(toleranceCode(programCode));
}

TolUGApplC::~TolUGApplC()
{
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        if (top != m_dialog)
            delete top;
    }
    delete m_dialog;
    m_dialog = nullptr;
    if (TraverseTolerancesIC* sets = TraverseTolerancesIC::instance())
        sets->freeToleranceSets();
}

std::uint8_t TolUGApplC::toleranceCode(std::uint8_t programCode)
{
    return programCode == 'W' || programCode == 't' || programCode == 'u' ? programCode
                                                                          : static_cast<std::uint8_t>('t');
}

bool TolUGApplC::start()
{
    if (m_state == STATE_START)
        changeState(STATE_MENU);
    if (m_dialog != nullptr && !holdsDialog(m_dialog))
        pushDialog(m_dialog);
    if (m_dialog == nullptr || getTopDialog() == nullptr)
        return false;
    if (!UserApplicationC::start())
    {
        changeState(STATE_END);
        return false;
    }
    return true;
}

bool TolUGApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    // The program's dialog may lie under a box or dialog: each goes once.
    if (m_state == STATE_END && getTopDialog() != nullptr)
        dropAllDialogs(*this, m_dialog);
    return stopped;
}

void TolUGApplC::changeState(int next)
{
    if (m_dialog != nullptr)
    {
        if (getTopDialog() == m_dialog)
            popDialog();
        delete m_dialog;
        m_dialog = nullptr;
    }
    TraverseTolerancesIC* sets = TraverseTolerancesIC::instance();
    if (sets != nullptr)
    {
        switch (next)
        {
        case STATE_VIEW:
            m_dialog = sets->createViewDialog(TOLUG_VIEW_ID);
            break;
        case STATE_EDIT:
            m_dialog = sets->createViewDialog(TOLUG_EDIT_ID);
            break;
        case STATE_EDIT_MORE:
            m_dialog = sets->createViewDialog(TOLUG_EDIT_MORE_ID);
            break;
        case STATE_MENU:
            m_dialog = sets->createTolerancesDialog();
            break;
        default:
            break;
        }
    }
    m_state = next;
}

CommandC* TolUGApplC::endCommand()
{
    changeState(STATE_END);
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    end->setTarget(this);
    return end;
}

void TolUGApplC::showSetBox()
{
    TolTolerancesSetDlgC box;
    box.run();
}

void TolUGApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        const std::int32_t code = key->getKeyCode();
        if (code == KEY_ESC)
            onEscape(command);
        else if (code == KEY_USER1 || code == KEY_USER2 || code == KEY_SYSTEM)
        {
            devBeepAlarm();
            command = new NopCmdC();
        }
    }
    if (command == nullptr)
        return;
    command->setTarget(this);
    filterCommand(command);
}

void TolUGApplC::onEscape(CommandC*& command)
{
    TraverseTolerancesIC* sets = TraverseTolerancesIC::instance();
    switch (m_state)
    {
    case STATE_VIEW:
        changeState(STATE_MENU);
        break;
    case STATE_EDIT:
        if (sets != nullptr && m_dialog != nullptr && sets->hasChangedValues(*m_dialog))
        {
            TolSureToTerminateDlgC box;
            if (box.run() != 1)
            {
                command = new NopCmdC();
                return;
            }
        }
        changeState(STATE_MENU);
        break;
    case STATE_EDIT_MORE:
        changeState(STATE_EDIT);
        break;
    default:
        command = endCommand();
        return;
    }
    if (m_dialog != nullptr)
        pushDialog(m_dialog);
    command = new NopCmdC();
}

void TolUGApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_DLG)
    {
        DlgCmdC::fromCommand(command)->setExecutor(this);
        return;
    }
    if (command->getKind() == CMD_KIND_USER)
    {
        TraverseTolerancesIC* sets = TraverseTolerancesIC::instance();
        const std::int32_t action = sets != nullptr ? sets->getActionValue(*command) : -1;
        delete command;
        command = nullptr;
        onAction(action, command);
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    UserApplicationC::filterCommand(command);
}

void TolUGApplC::onAction(std::int32_t action, CommandC*& command)
{
    struct TolUGTransitionT
    {
        int state;
        std::int32_t action;
        int next;
        bool confirm;
    };
    // -1: the application ends.
    static const TolUGTransitionT TRANSITIONS[] = {
        {STATE_MENU, 0, STATE_VIEW, false},      {STATE_MENU, 1, STATE_EDIT, false},
        {STATE_VIEW, 1, -1, false},              {STATE_VIEW, 2, -1, true},
        {STATE_EDIT, 1, STATE_MENU, false},      {STATE_EDIT, 2, STATE_EDIT_MORE, false},
        {STATE_EDIT_MORE, 1, STATE_EDIT, false}, {STATE_EDIT_MORE, 2, -1, true},
    };
    for (const TolUGTransitionT& t : TRANSITIONS)
    {
        if (t.state != m_state || t.action != action)
            continue;
        if (t.confirm)
            showSetBox();
        if (t.next < 0)
        {
            command = endCommand();
            return;
        }
        changeState(t.next);
        if (m_dialog != nullptr)
            pushDialog(m_dialog);
        return;
    }
}
