/*
 * Passes events and draw calls down a linked chain of handlers and shows each level the resulting
 * command on the way back up.
 */
#include "app/framework/EventHandlerC.h"

EventHandlerC::EventHandlerC() : m_next(nullptr), m_previous(nullptr)
{
}

EventHandlerC::EventHandlerC(EventHandlerC* next) : m_next(next), m_previous(nullptr)
{
}

EventHandlerC::~EventHandlerC()
{
    m_next = nullptr;
    m_previous = nullptr;
}

void EventHandlerC::handleEvent(EventC* event, CommandC*& command)
{
    if (m_next == nullptr)
    {
        // The last handler has nobody to ask and skips its own filterCommand, so a leaf that
        // answers must override this.
        command = nullptr;
        return;
    }
    m_next->handleEvent(event, command);
    filterCommand(command);
}

void EventHandlerC::passEvent(void* argument, CommandC*& command)
{
    if (m_next == nullptr)
    {
        command = nullptr;
        return;
    }
    m_next->passEvent(argument, command);
    filterCommand(command);
}

void EventHandlerC::filterCommand(CommandC*&)
{
}

void EventHandlerC::setNextHandler(EventHandlerC* next)
{
    m_next = next;
    if (next != nullptr)
        next->setPreviousHandler(this);
}
