/*
 * Builds the traverse's set-up panel and decides what its two entries turn the incoming command
 * into. The tolerance entry always discards that command and puts either a dialog-open command or
 * a NopCmdC in its place. The start entry passes the command on, aimed at this panel, unless the
 * compensator check stops it.
 */
#include "app/programs/traverse/traverse/TraBeginPanelDlgC.h"

#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/programs/traverse/traverse/TraTolerancesDlgC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/services/MeasurementWrappers.h"

TraBeginPanelDlgC::TraBeginPanelDlgC(const FixStringT* title, CommandC* startCommand)
    : InitDlgC(DIALOG_ID, title, InitDlgC::START_SOFTKEY, startCommand, PROGRAM_CODE)
{
}

TraBeginPanelDlgC::~TraBeginPanelDlgC() = default;

void TraBeginPanelDlgC::openTolerances(CommandC*& command)
{
    delete command;
    command = nullptr;
    QuillIC* quill = QuillIC::instance();
    // The cast gives null both without a top application and for one of another type; the job
    // check below is then skipped.
    auto* traverse = dynamic_cast<TraverseApplC*>(quill != nullptr ? quill->getTopApplication() : nullptr);
    // The tolerances are stored in the job: it must be there first.
    if (traverse == nullptr || ensureJobBeforeTolerances() != 1)
    {
        command = new NopCmdC();
        return;
    }
    auto* tolerances = new TraTolerancesDlgC(false);
    tolerances->setApplication(traverse);
    auto* open = new DlgCmdC();
    open->setOperation(tolerances, DLG_OP_OPEN);
    open->setExecutor(traverse);
    open->setTarget(this);
    command = open;
}

void TraBeginPanelDlgC::startProgram(CommandC*& command)
{
    // A result of 0 stops the start before ensureJob() is reached, and the start command is
    // replaced by a NopCmdC.
    if (checkCompensatorInRange(true) == 0)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    // The job only: the traverse records its stations itself.
    ensureJob();
    // The caller may arrive without a command; one is made so that there is something to aim at
    // this panel.
    if (command == nullptr)
        command = new UserCmdC(CMD_KIND_USER, 0);
    command->setTarget(this);
}
