#include "app/storage/FSOrientationResidualC.h"

FSOrientationResidualC::FSOrientationResidualC() : FSFieldbookItemC(FS_ITEM_ORIENTATION_RESIDUAL) {}

bool FSOrientationResidualC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).real(m_angleResidual).real(m_distanceResidual).real(m_heightResidual);
    return fields.isGood();
}

bool FSOrientationResidualC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSOrientationResidualC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
