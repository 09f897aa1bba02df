#include "app/storage/FSRefLineTargetPointC.h"

FSRefLineTargetPointC::FSRefLineTargetPointC() : FSFieldbookItemC(FS_ITEM_REF_LINE_TARGET_POINT) {}

bool FSRefLineTargetPointC::fields(FSFieldListC& fields)
{
    fields.text(m_label).text(m_pointId).text(m_secondId).real(m_easting).real(m_northing).real(m_height).real(m_value4).real(m_value5).real(m_value6).real(m_value7).real(m_value8);
    return fields.isGood();
}

bool FSRefLineTargetPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefLineTargetPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
