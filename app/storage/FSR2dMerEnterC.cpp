#include "app/storage/FSR2dMerEnterC.h"

FSR2dMerEnterC::FSR2dMerEnterC() : FSFieldbookItemC(FS_ITEM_ROAD2D_MAIN_ELEMENT_ENTRY) {}

bool FSR2dMerEnterC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_value1).real(m_chainage).real(m_value2).real(m_value3).real(m_value4);
    return fields.isGood();
}

bool FSR2dMerEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dMerEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
