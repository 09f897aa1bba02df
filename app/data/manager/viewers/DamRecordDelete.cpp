/*
 * Serves the viewers before and after a deletion: it asks the question, collects the references of
 * the rows involved, and chooses the command that moves the display on. The rows have to be
 * collected while the records can still be loaded, because the coding's scheme is found through
 * the coding.
 */
#include "app/data/manager/viewers/DamRecordDelete.h"

#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/data/manager/DamEvd31DlgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSThematicCodingValueC.h"

bool damConfirmDelete()
{
    DamDelDataDlgC box;
    return box.run() == 1;
}

void damDropCommand(CommandC*& command)
{
    DamApplC::discardCommand(command);
    command = new NopCmdC();
}

void damShowAfterDelete(DamApplC& application, bool goOn, CommandC*& command)
{
    DamApplC::discardCommand(command);
    // With goOn false the step is not tried at all. A failed step falls through, and the slot is
    // emptied again before the replacing dialog is put in.
    if (goOn && application.stepToMatchingRecord(command, false))
        return;
    DamApplC::discardCommand(command);
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd31DlgC(application), DLG_OP_REPLACE);
    replace->setExecutor(&application);
    command = replace;
}

std::vector<FSRecordRefT> damRowsOfMeasurement(const FSMeasurementC& record)
{
    std::vector<FSRecordRefT> rows{record.getRecordRef()};
    FSRecordRefT codingRef;
    record.getLinkedRef(codingRef);
    FSThematicCodingValueC coding;
    // A link that is valid but does not load adds nothing, so the result holds one, two or three
    // references, the measurement first.
    if (codingRef.isValid() && coding.load(codingRef))
    {
        const std::vector<FSRecordRefT> codingRows = damRowsOfCoding(coding);
        rows.insert(rows.end(), codingRows.begin(), codingRows.end());
    }
    return rows;
}

std::vector<FSRecordRefT> damRowsOfCoding(FSCodingValueC& record)
{
    std::vector<FSRecordRefT> rows{record.getRecordRef()};
    FSRecordRefT schemeRef;
    record.getCodingSchemeRef(schemeRef);
    if (schemeRef.isValid())
        rows.push_back(schemeRef);
    return rows;
}
