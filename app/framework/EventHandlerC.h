#pragma once
#include "app/framework/QelmExport.h"

class EventC;
class CommandC;

// A link of the chain of responsibility: main object -> topmost application ->
// widget tree of its topmost dialog -> adgets. The deepest handler sees an
// event first; on the way back each level may answer with a command (where
// none exists yet), mark itself as its target and bind an executor.
class QELM_API EventHandlerC
{
public:
    EventHandlerC();
    // Sets only the next link.
    explicit EventHandlerC(EventHandlerC* next);
    // Clears both links; the neighbours are not touched.
    virtual ~EventHandlerC();
    EventHandlerC(const EventHandlerC&) = delete;
    EventHandlerC& operator=(const EventHandlerC&) = delete;

    // The next handler handles the event first, then filterCommand sees the
    // result; without a next handler the command pointer becomes null.
    virtual void handleEvent(EventC* event, CommandC*& command);
    // The same walk through the next handlers' passEvent (widgets draw with it).
    virtual void passEvent(void* argument, CommandC*& command);
    // Default: leaves the command alone.
    virtual void filterCommand(CommandC*& command);

    EventHandlerC* getNextHandler() const { return m_next; }
    // Sets the next link and, for a handler, that handler's previous link.
    void setNextHandler(EventHandlerC* next);
    EventHandlerC* getPreviousHandler() const { return m_previous; }
    void setPreviousHandler(EventHandlerC* previous) { m_previous = previous; }

private:
    EventHandlerC* m_next;
    EventHandlerC* m_previous;
};
