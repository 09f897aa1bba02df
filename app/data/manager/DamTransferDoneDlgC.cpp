#include "app/data/manager/DamTransferDoneDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERDONE_COUNT_TEXT = 229;
} // namespace

DamTransferDoneDlgC::DamTransferDoneDlgC(const FixStringT& name, std::int32_t count)
    : TableMsgBoxC(damMsgBoxTable().get(14935))
{
    setFieldText(0, name);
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
