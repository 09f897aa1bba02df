#include "app/adgets/MsgBoxAdgC.h"

#include <memory>

#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/EventSource.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TamselIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/framework/KeyCodes.h"

namespace
{
const std::int32_t KEY_PAGE = 18;
const std::int32_t SHUTDOWN_MESSAGE = 6;

ApplicationC* topApplication()
{
    QuillIC* main = QuillIC::instance();
    return main != nullptr ? main->getTopApplication() : nullptr;
}

void queueAgain(EventC* event)
{
    if (EventQueueIC* queue = EventQueueIC::instance())
        queue->push(event);
    else
        delete event;
}
} // namespace

MsgBoxAdgC::MsgBoxAdgC(std::int16_t dialogId, std::int16_t softkeysId, std::int16_t button1, std::int16_t button2,
                       std::int32_t* answerVariable, std::int16_t button3, std::int16_t button4)
    : MsgBoxAdgIC(dialogId), m_softkeys(softkeysId), m_answer(-1), m_answerVariable(answerVariable), m_timer(),
      m_done(true), m_running(false), m_timerPeriod(0), m_buttons{}, m_busyIcon(false), m_skipDraw(false)
{
    for (std::int16_t& button : m_buttons)
        button = NO_BUTTON;
    m_buttons[0] = button1;
    m_buttons[1] = button2;
    m_buttons[2] = button3;
    m_buttons[3] = button4;
    if (m_answerVariable != nullptr)
        *m_answerVariable = -1;
    addButtons();
}

MsgBoxAdgC::MsgBoxAdgC(std::int16_t dialogId, std::int16_t softkeysId, std::int16_t button3, std::int16_t button4,
                       std::int16_t button5, std::int16_t button6, std::int16_t button7, std::int16_t button8,
                       std::int16_t button9, std::int16_t button10)
    : MsgBoxAdgIC(dialogId), m_softkeys(softkeysId), m_answer(-1), m_answerVariable(nullptr), m_timer(),
      m_done(true), m_running(false), m_timerPeriod(0),
      m_buttons{NO_BUTTON, NO_BUTTON, button3, button4, button5, button6, button7, button8, button9, button10},
      m_busyIcon(false), m_skipDraw(false)
{
    addButtons();
}

MsgBoxAdgC::~MsgBoxAdgC()
{
    m_timer.stop();
}

void MsgBoxAdgC::addButtons()
{
    for (std::int16_t button : m_buttons)
        if (button != NO_BUTTON)
            m_softkeys.addSoftkey(button, &SoftkeysAdgC::sharedNopCommand());
}

void MsgBoxAdgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_TIMER && type != UI_EVENT_SERIAL_LINE &&
        type != UI_EVENT_SERIAL_COMMAND)
    {
        DialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    switch (type)
    {
    case UI_EVENT_KEY: onKey(event, command); break;
    case UI_EVENT_TIMER: onTimer(event, command); break;
    case UI_EVENT_SERIAL_LINE: onSerialLine(event, command); break;
    default: onOtherEvent(event, command); break;
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MsgBoxAdgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_NOP)
        onSoftkeyCommand(command);
    else
        DialogAdgC::filterCommand(command);
}

bool MsgBoxAdgC::isUsable() const
{
    return m_softkeys.isUsable() && getKind() == KIND;
}

void MsgBoxAdgC::activate()
{
    DialogAdgC::activate();
    if (m_timerPeriod != 0)
        m_timer.start(m_timerPeriod);
}

void MsgBoxAdgC::deactivate()
{
    m_timer.stop();
    DialogAdgC::deactivate();
}

bool MsgBoxAdgC::isOverlay() const
{
    return m_running;
}

void MsgBoxAdgC::closeWithCommand(CommandC*& command)
{
    if (m_answerVariable != nullptr)
        *m_answerVariable = getAnswer();
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    close->setTarget(this);
    delete command;
    command = close;
    m_done = true;
}

void MsgBoxAdgC::onSoftkeyCommand(CommandC*& command)
{
    if (command == nullptr || command->getTarget() != &m_softkeys)
        return;
    const std::int16_t pressed = m_softkeys.getPressedSoftkey();
    if (pressed == NO_BUTTON)
        return;
    for (int i = 0; i < BUTTONS; ++i)
    {
        if (m_buttons[i] != pressed)
            continue;
        // Button 1 says yes (1), button 2 no (0), the others count on from 2.
        m_answer = i == 0 ? 1 : i == 1 ? 0 : i;
        closeWithCommand(command);
        return;
    }
}

void MsgBoxAdgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command != nullptr || key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        m_answer = 0;
        closeWithCommand(command);
        break;
    case KEY_PAGE:
        if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()); tree != nullptr && tree->countPages() >= 2)
        {
            const std::int16_t before = tree->getCurrentPageIndex();
            tree->nextPage();
            if (tree->getCurrentPageIndex() != before)
                command = new NopCmdC();
        }
        break;
    case KEY_NO_FUNCTION:
        break;
    default:
        // Nothing reaches the dialogs below a box.
        devBeepAlarm();
        command = new NopCmdC();
        break;
    }
}

void MsgBoxAdgC::onTimer(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (command != nullptr || timer == nullptr || !m_timer.isRunning() || timer->getTimerId() != m_timer.getId())
        return;
    m_answer = 0;
    closeWithCommand(command);
}

void MsgBoxAdgC::onOtherEvent(EventC* event, CommandC*& command)
{
    if (command != nullptr || event == nullptr)
        return;
    m_answer = 0;
    closeWithCommand(command);
}

void MsgBoxAdgC::onSerialLine(EventC* event, CommandC*& command)
{
    const SerialIOEvtC* line = toSerialIOEvt(event);
    if (command != nullptr || line == nullptr)
        return;
    m_answer = 0;
    closeWithCommand(command);
    // The main loop handles the line once the box is gone.
    queueAgain(new SerialIOEvtC(*line));
}

void MsgBoxAdgC::onDeviceMessage(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (command != nullptr || message == nullptr || message->getCode() != SHUTDOWN_MESSAGE)
        return;
    m_answer = 0;
    closeWithCommand(command);
    queueAgain(new MirtEvtC(*message));
}

void MsgBoxAdgC::drawBox()
{
    auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    if (dc == nullptr || tree == nullptr)
        return;
    // A busy animation its caller showed may still paint on its thread.
    DisplayLockC lock;
    CommandC* pass = nullptr;
    tree->passEvent(dc, pass);
    if (auto* main = dynamic_cast<QuillC*>(QuillIC::instance()))
        main->refreshDisplay();
}

int MsgBoxAdgC::run()
{
    // A recorded start-up sequence runs without the operator: yes.
    if (keySeqIsPlaybackActive())
    {
        m_answer = 1;
        return m_answer;
    }
    if (DisplayContextIC::instance() == nullptr || TamselIC::instance() == nullptr)
        return m_answer;
    m_running = true;
    ApplicationC* application = topApplication();
    if (application != nullptr)
    {
        if (!application->pushDialog(this))
        {
            m_running = false;
            return m_answer;
        }
    }
    else if (!show())
    {
        m_running = false;
        return m_answer;
    }
    else
    {
        activate();
    }
    std::unique_ptr<BusyStateAdgC> busy(m_busyIcon ? new BusyStateAdgC(BUSY_ADGET_ID) : nullptr);
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    if (tree != nullptr)
    {
        m_done = false;
        bool first = true;
        while (!m_done)
        {
            if (!m_skipDraw)
                drawBox();
            if (first && busy != nullptr)
                busy->show();
            first = false;
            EventC* event = getNextEvent();
            if (event == nullptr)
                continue;
            CommandC* command = nullptr;
            tree->handleEvent(event, command);
            delete event;
            // Only edit commands run inside the box; the close command has
            // done its work by setting done. Each command is deleted here
            // and only here.
            if (EdCmdC* edit = toEdCmd(command))
                edit->execute();
            delete command;
        }
    }
    // Closed the same way whether the loop ran or the box had no dialog
    // widget to run it on.
    busy.reset();
    if (application != nullptr)
    {
        if (application->holdsDialog(this))
            application->popDialog();
    }
    else
    {
        deactivate();
        hide();
    }
    m_running = false;
    return getAnswer();
}
