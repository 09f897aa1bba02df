#include "app/programs/traverse/traverse/TraProcAdjustmentDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraverseAdjust.h"

TraProcAdjustmentDlgC::TraProcAdjustmentDlgC() : CommonBaseDlgC(DIALOG_ID), m_timer() {}

TraProcAdjustmentDlgC::~TraProcAdjustmentDlgC()
{
    m_timer.stop();
}

void TraProcAdjustmentDlgC::activate()
{
    DialogAdgC::activate();
    if (!isFirstActivation())
        return;
    clearFirstActivation();
    // Shown first, then the work: the operator sees what is going on.
    m_timer.start(PERIOD_MS);
}

void TraProcAdjustmentDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer == nullptr || !m_timer.isRunning() || timer->getTimerId() != m_timer.getId())
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    m_timer.release();
    TraCalcStateT& state = getTraverseCalcState();
    // The records the keys left due, the reference and the adjusted points:
    // one transaction. Stored, the program ends, adjusted or not (a
    // traverse without start bearing keeps its figures in the result
    // record); rolled back (its box shown), the step before comes again.
    const TraAdjustmentRunT run = runTraverseAdjustment(state);
    delete command;
    if (run == TRA_RUN_NOT_STORED)
    {
        auto* answer = new UserDlgCmdC(0, ANSWER_NOT_STORED);
        answer->setTarget(this);
        command = answer;
        return;
    }
    auto* end = new ApplCmdC(0);
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}
