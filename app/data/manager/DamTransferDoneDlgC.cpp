/*
 * Reports a finished transfer in four fields: 0 the name, 1 the count, 2 the refused points, 3 the
 * current job. The constructor fills all four, with blanks where there is nothing to tell, and the
 * show methods then overwrite single fields, so the last call for a field wins.
 */
#include "app/data/manager/DamTransferDoneDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERDONE_COUNT_TEXT = 229;
const TEXT_ID DAMTRANSFERDONE_ONE_COUNT_TEXT = 23831;
const TEXT_ID DAMTRANSFERDONE_REFUSED_TEXT = 27119;
const TEXT_ID DAMTRANSFERDONE_CURRENT_JOB_TEXT = 29256;
} // namespace

// With refused 3 and firstLine 12 the result is "3 ", then text 27119, then " 12".
FixStringT DamTransferDoneDlgC::refusedText(std::int32_t refused, std::int32_t firstLine)
{
    FixStringT line;
    line.format("%d ", static_cast<int>(refused));
    FixStringT text;
    text.loadText(DAMTRANSFERDONE_REFUSED_TEXT);
    line.append(text);
    FixStringT number;
    number.format(" %d", static_cast<int>(firstLine));
    line.append(number);
    return line;
}

DamTransferDoneDlgC::DamTransferDoneDlgC(const FixStringT& name, std::int32_t count, std::int32_t refused,
                                         std::int32_t firstLine)
    : TableMsgBoxC(damMsgBoxTable().get(14935))
{
    setFieldText(0, name);
    FixStringT& refusedLine = fieldText(2);
    refusedLine.assignNarrow(" ");
    if (refused > 0)
        refusedLine = refusedText(refused, firstLine);
    // No current job to name (an export): a blank, not the dashes of no text.
    fieldText(3).assignNarrow(" ");
    // A count of 0 keeps this blank; a caller that wants the 0 shown calls showCount itself.
    fieldText(1).assignNarrow(" ");
    if (count != 0)
        showCount(count);
}

void DamTransferDoneDlgC::showCount(std::int32_t count)
{
    FixStringT& line = fieldText(1);
    line.format("%d ", static_cast<int>(count));
    FixStringT unit;
    // Only exactly 1 takes the singular text; 0 and 5 both take text 229.
    unit.loadText(count == 1 ? DAMTRANSFERDONE_ONE_COUNT_TEXT : DAMTRANSFERDONE_COUNT_TEXT);
    line.append(unit);
}

DamTransferDoneDlgC::~DamTransferDoneDlgC() = default;

void DamTransferDoneDlgC::showCurrentJob(const char* job)
{
    // Later measurements go into the imported job: the operator is told.
    FixStringT& line = fieldText(3);
    line.loadText(DAMTRANSFERDONE_CURRENT_JOB_TEXT);
    FixStringT name;
    // A null job gives an empty name, so the line then ends after the text and a space.
    name.assignNarrow(job != nullptr ? job : "");
    line.appendNarrow(" ");
    line.append(name);
}

void DamTransferDoneDlgC::showSecondNote(const FixStringT& second)
{
    if (!second.isEmpty())
        setFieldText(1, second);
}

// Field 2 also holds the refused line and field 3 the current job, so a note that is not empty
// replaces them.
void DamTransferDoneDlgC::showNotes(const FixStringT& third, const FixStringT& fourth)
{
    if (!third.isEmpty())
        setFieldText(2, third);
    if (!fourth.isEmpty())
        setFieldText(3, fourth);
}
