#include "app/programs/traverse/traverse/TraDecisionDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/TableMsgBoxC.h"

void TraDecisionDlgC::onPosition(int position, CommandC*& command)
{
    switch (position)
    {
    case 1:
        undoLast(command);
        break;
    case 2:
        restartSets(command);
        break;
    case 3:
        askQuit(command);
        break;
    default:
        command = answer(3);
        break;
    }
}

bool TraDecisionDlgC::onEscape(CommandC*& command)
{
    command = new NopCmdC();
    return true;
}

namespace
{
// A delete refused: said, and the menu stays with the sets as they were.
void traDecisionRefused(CommandC*& command)
{
    IntMemoryFullDlgC box;
    box.run();
    command = new NopCmdC();
}
} // namespace

void TraDecisionDlgC::undoLast(CommandC*& command)
{
    TraverseApplC* application = getApplication();
    if (application != nullptr && undoLastTraverseMeasurement(application->getData()) < 0)
    {
        traDecisionRefused(command);
        return;
    }
    command = answer(0);
}

void TraDecisionDlgC::restartSets(CommandC*& command)
{
    TraverseApplC* application = getApplication();
    if (TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr)
    {
        // The reset comes before the two settings below, so a refused one leaves foresight and
        // measure variant as they were.
        if (!observations->resetAll())
        {
            traDecisionRefused(command);
            return;
        }
        observations->setWithForesight(true);
        application->getData().setMeasureVariant(0);
    }
    command = answer(1);
}

void TraDecisionDlgC::askQuit(CommandC*& command)
{
    TableMsgBoxC box(traverseMsgBoxTable().get(QUIT_BOX));
    // Only result 2 quits; every other result of the box returns to the menu with nothing deleted.
    if (box.run() != 2)
    {
        command = new NopCmdC();
        return;
    }
    // The stations stored before stay: the traverse goes on another time.
    TraverseApplC* application = getApplication();
    TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr;
    if (observations != nullptr && !observations->resetAll())
    {
        traDecisionRefused(command);
        return;
    }
    // Built only after the reset succeeded, so the program never ends here on a refused delete.
    auto* end = new ApplCmdC(0);
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}
