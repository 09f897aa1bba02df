#include "app/storage/FSStationC.h"

FSStationC::FSStationC() : FSFieldbookItemC(FS_ITEM_STATION) {}

bool FSStationC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId)
        .text(m_code)
        .real(m_easting)
        .real(m_northing)
        .real(m_height)
        .real(m_instrumentHeight)
        .real(m_secondHeight)
        .text(m_remark);
    return fields.isGood();
}

bool FSStationC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStationC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
