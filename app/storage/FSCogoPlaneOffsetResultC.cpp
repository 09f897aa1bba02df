/*
 * Saves and loads a point id, three coordinates and an offset, base part first and then the shared
 * fields().
 */
#include "app/storage/FSCogoPlaneOffsetResultC.h"

FSCogoPlaneOffsetResultC::FSCogoPlaneOffsetResultC() : FSFieldbookItemC(FS_ITEM_COGO_PLANE_OFFSET_RESULT) {}

bool FSCogoPlaneOffsetResultC::fields(FSFieldListC& fields)
{
    // Easting is stored before northing; keep this order, as both are plain reals.
    fields.text(m_pointId).real(m_easting).real(m_northing).real(m_height).real(m_offset);
    return fields.isGood();
}

bool FSCogoPlaneOffsetResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCogoPlaneOffsetResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
