/*
 * Shows one code record with its attributes and lets the user delete or edit it. The line table is
 * computed rather than written out, because line ids and text indices run in step. showRecord
 * loads the record and fill writes the values from it, but the attribute names come from the
 * coding scheme the record refers to, which is a second load that may fail by itself. The softkeys
 * take the same path as in the measurement viewer: filterCommand catches them and the delete or
 * edit method settles the command.
 */
#include "app/data/manager/viewers/DamEvd35DlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEditCodeDlgC.h"
#include "app/data/manager/viewers/DamRecordDelete.h"
#include "app/framework/DlgCmdC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSCodingSchemeC.h"

namespace
{
const std::uint8_t DAMEVD35_SURVEY_APP = 107; // 'k'

// Title, code, description, point id, eight names, eight values.
DamEvd3XDlgC::LineT damEvd35Line(int index)
{
    if (index == 0)
        return {7319, DamEvd3XDlgC::LINE_TITLE, 0, 0};
    if (index == DamEvd35DlgC::TEXT_POINT_ID)
        return {7322, DamEvd3XDlgC::LINE_POINT_NO, 0, 3};
    return {static_cast<std::int16_t>(7319 + index), DamEvd3XDlgC::LINE_TEXT, 0, static_cast<std::int16_t>(index)};
}

struct DamEvd35LinesT
{
    // 12 + 8 = 20 entries; the constructor takes its bound from the array, so the two cannot drift
    // apart.
    DamEvd3XDlgC::LineT lines[DamEvd35DlgC::TEXT_FIRST_VALUE + DamEvd35DlgC::ATTRIBUTES];
    DamEvd35LinesT()
    {
        for (int i = 0; i < static_cast<int>(sizeof(lines) / sizeof(lines[0])); ++i)
            lines[i] = damEvd35Line(i);
    }
};
const DamEvd35LinesT DAMEVD35_LINES;
} // namespace

DamEvd35DlgC::DamEvd35DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD35_LINES.lines,
                 static_cast<int>(sizeof(DAMEVD35_LINES.lines) / sizeof(DAMEVD35_LINES.lines[0])), TITLE_TEXT,
                 SOFTKEY_DELETE, SOFTKEY_EDIT)
{}

void DamEvd35DlgC::showRecord(const FSRecordRefT& ref)
{
    FSThematicCodingValueC record;
    if (!record.load(ref))
    {
        // Starts at TEXT_CODE to spare text 0, the title, and runs through the last value at index
        // 19.
        for (int i = TEXT_CODE; i < TEXT_FIRST_VALUE + ATTRIBUTES; ++i)
            lineText(i).clear();
        return;
    }
    lineText(0).loadText(TITLE_TEXT);
    fill(record);
}

void DamEvd35DlgC::fill(FSThematicCodingValueC& record)
{
    lineText(TEXT_CODE).format("%s", record.getCode());
    lineText(TEXT_DESCRIPTION).format("%s", record.getDescription());
    lineText(TEXT_POINT_ID).format("%s", record.getPointId());
    for (int i = 0; i < ATTRIBUTES; ++i)
        lineText(TEXT_FIRST_VALUE + i).format("%s", record.getAttributeValue(i));
    // Every line is rewritten: without a scheme the names of the record
    // shown before must not stay beside this record's values.
    FSRecordRefT schemeRef;
    record.getCodingSchemeRef(schemeRef);
    FSCodingSchemeC scheme;
    // The reference is tested before the load, so a record without a scheme skips it. Either
    // failure empties the names only; the values written above stay visible.
    const bool named = schemeRef.isValid() && scheme.load(schemeRef);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        if (named)
            lineText(TEXT_FIRST_NAME + i).format("%s", scheme.getAttributeName(i));
        else
            lineText(TEXT_FIRST_NAME + i).clear();
    }
}

void DamEvd35DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == &getSoftkeys())
    {
        const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
        if (pressed == SOFTKEY_DELETE)
        {
            deleteCode(command);
            return;
        }
        if (pressed == SOFTKEY_EDIT)
        {
            editCode(command);
            return;
        }
    }
    DamViewerT::filterCommand(command);
}

// Asks first and loads afterwards, so a record that cannot be read is noticed only after the user
// has agreed; the command is then dropped. Records of programs other than 107 are kept and the
// user is told so.
void DamEvd35DlgC::deleteCode(CommandC*& command)
{
    DamApplC* application = getApplication();
    if (application == nullptr)
        return;
    if (!damConfirmDelete())
    {
        damDropCommand(command);
        return;
    }
    FSRecordRefT ref;
    application->getRecordList().getCurrentRef(ref);
    FSThematicCodingValueC record;
    if (!record.load(ref))
    {
        damDropCommand(command);
        return;
    }
    bool goOn = true;
    if (record.getAppId() == DAMEVD35_SURVEY_APP)
    {
        // Collected before the deletion because carryOnAfterDelete needs the rows the coding had.
        const std::vector<FSRecordRefT> rows = damRowsOfCoding(record);
        application->prepareDelete();
        // Any result but 0 counts as a failure and returns before the deleted message and
        // carryOnAfterDelete.
        if (deleteCodingValueWithScheme(record) != 0)
        {
            // Nothing deleted: said so, and the record stays shown.
            IntMemoryFullDlgC box;
            box.run();
            damDropCommand(command);
            return;
        }
        DamDataDeletedDlgC deleted;
        deleted.run();
        goOn = application->carryOnAfterDelete(rows);
    }
    else
    {
        DamDataNotDeletedDlgC notDeleted;
        notDeleted.run();
    }
    damShowAfterDelete(*application, goOn, command);
}

// Works like the measurement viewer's edit: the old command goes first, then the reference
// receives the one that opens DamEditCodeDlgC in place of this viewer.
void DamEvd35DlgC::editCode(CommandC*& command)
{
    DamApplC::discardCommand(command);
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEditCodeDlgC(*getApplication()), DLG_OP_REPLACE);
    replace->setExecutor(getApplication());
    command = replace;
}
