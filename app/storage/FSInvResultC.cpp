#include "app/storage/FSInvResultC.h"

FSInvResultC::FSInvResultC() : FSFieldbookItemC(FS_ITEM_COGO_INVERSE_RESULT) {}

bool FSInvResultC::fields(FSFieldListC& fields)
{
    fields.text(m_fromPointId).text(m_toPointId).real(m_grade).real(m_horizontalDistance).real(m_azimuth).real(m_slopeDistance).real(m_heightDifference);
    return fields.isGood();
}

bool FSInvResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSInvResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
