/*
 * Saves and loads two point ids and two azimuths, base part first, then the members through one
 * shared fields().
 */
#include "app/storage/FSBBEntC.h"

FSBBEntC::FSBBEntC() : FSFieldbookItemC(FS_ITEM_COGO_BEARING_BEARING_ENTRY) {}

bool FSBBEntC::fields(FSFieldListC& fields)
{
    // Both ids come before both azimuths, not id and azimuth in pairs; stored records depend on
    // this.
    fields.text(m_pointId1).text(m_pointId2).real(m_azimuth1).real(m_azimuth2);
    return fields.isGood();
}

bool FSBBEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSBBEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
