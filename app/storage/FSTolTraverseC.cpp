#include "app/storage/FSTolTraverseC.h"

#include <string>

#include "app/storage/FSStorageC.h"
#include "app/storage/FSWriteTransactionC.h"

FSTolTraverseC::FSTolTraverseC() : FSFieldbookItemC(FS_ITEM_TOLERANCE_SET) {}

bool FSTolTraverseC::fields(FSFieldListC& fields)
{
    fields.real(m_firstTolerance).real(m_secondTolerance).real(m_thirdTolerance).int16(m_countSetting).int16(m_optionSetting)
        .text(m_name);
    return fields.isGood();
}

bool FSTolTraverseC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSTolTraverseC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}

void FSTolTraverseC::getTextId(std::string& textId) const
{
    textId = m_name;
}

bool FSTolTraverseC::storeInToleranceJob()
{
    if (m_countSetting == 0)
        setCountSetting(2);
    if (m_optionSetting == 0)
        setOptionSetting(1);
    return insertStored(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE);
}

bool storeToleranceSets(FSTolTraverseC* sets, int count)
{
    if (sets == nullptr)
        return false;
    // Every set or none: one transaction, the tolerance job made and
    // attached before it begins.
    FSWriteTransactionC whole(FS_TOLERANCE_JOB, {FS_CONTENT_TOLERANCE});
    for (int i = 0; i < count; ++i)
    {
        if (!sets[i].storeInToleranceJob())
            return false;
    }
    return whole.commit();
}

bool deleteToleranceJob()
{
    const std::string name(FS_TOLERANCE_JOB);
    return FSStorageC::getInstance()->deleteJobs(&name, FS_CONTENT_TOLERANCE);
}
