/*
 * Asks the operator what to do with a set whose face difference is too large. The three choice
 * lines share one command, so filterCommand() tells them apart by the command's target, sets the
 * matching answer and closes the box. Other commands and keys go on to the base box, except ESC.
 */
#include "app/programs/traverse/traverse/TraSetTolExceededMsgC.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"

TraSetTolExceededMsgC::TraSetTolExceededMsgC(double tolerance, double difference)
    : TableMsgBoxC(traverseMsgBoxTable().get(BOX_ID)), m_tolerance(tolerance), m_difference(difference),
      m_toleranceField(17281, &m_tolerance, nullptr, 0), m_differenceField(17282, &m_difference, nullptr, 0),
      m_resetLine(17284, &m_lineCommand), m_remeasureLine(17285, &m_lineCommand), m_acceptLine(17286, &m_lineCommand)
{
}

TraSetTolExceededMsgC::~TraSetTolExceededMsgC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

void TraSetTolExceededMsgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        // A command that does nothing takes the place of ESC, so the base never sees the key and
        // the box stays open.
        command = new NopCmdC();
        return;
    }
    TableMsgBoxC::onKey(event, command);
}

void TraSetTolExceededMsgC::filterCommand(CommandC*& command)
{
    const EventHandlerC* from = command != nullptr ? command->getTarget() : nullptr;
    if (from != nullptr && (from == &m_resetLine || from == &m_remeasureLine || from == &m_acceptLine))
    {
        // The choice is read from the target before the command is deleted.
        setAnswer(from == &m_resetLine ? ANSWER_RESET_SET : from == &m_remeasureLine ? ANSWER_REMEASURE_LAST
                                                                                     : ANSWER_ACCEPT);
        delete command;
        command = nullptr;
        closeWithCommand(command);
        return;
    }
    TableMsgBoxC::filterCommand(command);
}
