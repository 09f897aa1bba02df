#include "app/storage/FSR2dCurveEnterC.h"

FSR2dCurveEnterC::FSR2dCurveEnterC() : FSFieldbookItemC(FS_ITEM_ROAD2D_CURVE_ENTRY) {}

bool FSR2dCurveEnterC::fields(FSFieldListC& fields)
{
    fields.real(m_value).text(m_text);
    return fields.isGood();
}

bool FSR2dCurveEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dCurveEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
