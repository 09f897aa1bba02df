#include "app/storage/FSOrientationResultC.h"

FSOrientationResultC::FSOrientationResultC() : FSFieldbookItemC(FS_ITEM_ORIENTATION_RESULT) {}

bool FSOrientationResultC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId)
        .real(m_azimuth)
        .flagOne(m_faceOne)
        .int16(m_targetCount)
        .real(m_resultValue)
        .real(m_secondResultValue)
        .byte(m_setupMethod)
        .real(m_thirdResultValue)
        .real(m_fourthResultValue);
    return fields.isGood();
}

bool FSOrientationResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSOrientationResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
