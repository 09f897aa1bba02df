#include "app/storage/FSR2dSpiralEnterC.h"

FSR2dSpiralEnterC::FSR2dSpiralEnterC() : FSFieldbookItemC(FS_ITEM_ROAD2D_SPIRAL_ENTRY) {}

bool FSR2dSpiralEnterC::fields(FSFieldListC& fields)
{
    fields.real(m_value1).real(m_value2).real(m_value3).text(m_text);
    return fields.isGood();
}

bool FSR2dSpiralEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dSpiralEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
