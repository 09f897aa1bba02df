/*
 * Puts one provider, created on first need, into the framework's traverse slot, passes the
 * decision of the open-traverse check to the caller and creates the traverse application from it.
 */
#include "app/programs/traverse/traverse/TraverseC.h"

#include "app/programs/traverse/traverse/TraverseApplC.h"

TraverseC* TraverseC::s_instance = nullptr;

void TraverseC::installIfEmpty()
{
    if (TraverseIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new TraverseC();
    TraverseIC::install(s_instance);
}

void TraverseC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is cleared only while it holds this object, so another installed provider stays in
    // place.
    if (TraverseIC::instance() == s_instance)
        TraverseIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void TraverseC::runOpenTraverseReminder(std::int32_t* answer, bool atStartup)
{
    if (answer == nullptr)
        return;
    std::int32_t decision = TraverseApplC::DECISION_UNSET;
    TraverseApplC::checkOpenTraverse(decision, atStartup);
    *answer = decision;
}

ApplicationC* TraverseC::createTraverseAppl(std::int32_t* answer)
{
    return new TraverseApplC(answer != nullptr ? *answer : TraverseApplC::DECISION_NONE);
}
