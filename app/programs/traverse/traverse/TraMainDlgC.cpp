#include "app/programs/traverse/traverse/TraMainDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/TableMsgBoxC.h"
#include "app/storage/FSWriteTransactionC.h"

void TraMainDlgC::onPosition(int position, CommandC*& command)
{
    switch (position)
    {
    case 1:
        command = answer(3);
        break;
    case 2:
        if (TraverseApplC* application = getApplication())
            application->getData().createObservations(true);
        command = answer(2);
        break;
    case 3:
        command = answer(1);
        break;
    default:
        // The fourth line has nothing to do.
        break;
    }
}

bool TraMainDlgC::onEscape(CommandC*& command)
{
    askRedoLastStation(command);
    return true;
}

void TraMainDlgC::askRedoLastStation(CommandC*& command)
{
    delete command;
    command = nullptr;
    TableMsgBoxC box(traverseMsgBoxTable().get(REDO_BOX));
    const int choice = box.run();
    if (choice == 0)
    {
        command = new NopCmdC();
        return;
    }
    if (choice == 2)
    {
        TraverseApplC* application = getApplication();
        if (TraStationObservationsC* observations =
                application != nullptr ? application->getObservations() : nullptr)
        {
            // The station's measurements (its first backsight with the
            // orientation stored with it), those the sets hold and, where
            // they were taken up again, those the job holds, and its
            // station record go together: one transaction. The sets forget
            // their measurements only once it holds; else the menu stays.
            const TraStationObservationsC::SavedT saved = observations->save();
            bool deleted = false;
            {
                FSWriteTransactionC whole(nullptr, {});
                deleted = observations->resetAll() && deleteNewestStationMeasurements() == 1 &&
                          deleteLastTraStation() == 1 && whole.commit();
            }
            if (!deleted)
            {
                observations->restore(saved);
                IntMemoryFullDlgC box;
                box.run();
                command = new NopCmdC();
                return;
            }
        }
        command = answer(0);
        return;
    }
    auto* end = new ApplCmdC(0);
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}
