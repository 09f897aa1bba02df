#include "app/data/manager/DamTransferDoneDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERDONE_COUNT_TEXT = 229;
const TEXT_ID DAMTRANSFERDONE_REFUSED_TEXT = 27119;
const TEXT_ID DAMTRANSFERDONE_CURRENT_JOB_TEXT = 29256;
} // namespace

DamTransferDoneDlgC::DamTransferDoneDlgC(const FixStringT& name, std::int32_t count, std::int32_t refused,
                                         std::int32_t firstLine)
    : TableMsgBoxC(damMsgBoxTable().get(14935))
{
    setFieldText(0, name);
    FixStringT& refusedLine = fieldText(2);
    refusedLine.assignNarrow(" ");
    if (refused > 0)
    {
        refusedLine.format("%d ", static_cast<int>(refused));
        FixStringT text;
        text.loadText(DAMTRANSFERDONE_REFUSED_TEXT);
        refusedLine.append(text);
        FixStringT number;
        number.format(" %d", static_cast<int>(firstLine));
        refusedLine.append(number);
    }
    // No current job to name (an export): a blank, not the dashes of no text.
    fieldText(3).assignNarrow(" ");
    FixStringT& line = fieldText(1);
    if (count == 0)
    {
        line.assignNarrow(" ");
        return;
    }
    line.format("%d ", static_cast<int>(count));
    FixStringT unit;
    unit.loadText(DAMTRANSFERDONE_COUNT_TEXT);
    line.append(unit);
}

DamTransferDoneDlgC::~DamTransferDoneDlgC() = default;

void DamTransferDoneDlgC::showCurrentJob(const char* job)
{
    // Later measurements go into the imported job: the operator is told.
    FixStringT& line = fieldText(3);
    line.loadText(DAMTRANSFERDONE_CURRENT_JOB_TEXT);
    FixStringT name;
    name.assignNarrow(job != nullptr ? job : "");
    line.appendNarrow(" ");
    line.append(name);
}

void DamTransferDoneDlgC::showSecondNote(const FixStringT& second)
{
    if (!second.isEmpty())
        setFieldText(1, second);
}

void DamTransferDoneDlgC::showNotes(const FixStringT& third, const FixStringT& fourth)
{
    if (!third.isEmpty())
        setFieldText(2, third);
    if (!fourth.isEmpty())
        setFieldText(3, fourth);
}
