#include "app/programs/traverse/traverse/TraDecisionDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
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

void TraDecisionDlgC::undoLast(CommandC*& command)
{
    if (TraverseApplC* application = getApplication())
        undoLastTraverseMeasurement(application->getData());
    command = answer(0);
}

void TraDecisionDlgC::restartSets(CommandC*& command)
{
    TraverseApplC* application = getApplication();
    if (TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr)
    {
        observations->resetAll();
        observations->setWithForesight(true);
        application->getData().setMeasureVariant(0);
    }
    command = answer(1);
}

void TraDecisionDlgC::askQuit(CommandC*& command)
{
    TableMsgBoxC box(traverseMsgBoxTable().get(QUIT_BOX));
    if (box.run() != 2)
    {
        command = new NopCmdC();
        return;
    }
    // The stations stored before stay: the traverse goes on another time.
    TraverseApplC* application = getApplication();
    if (TraStationObservationsC* observations = application != nullptr ? application->getObservations() : nullptr)
        observations->resetAll();
    auto* end = new ApplCmdC(0);
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}
