#include "app/storage/FSFreeStationTargetPointC.h"

FSFreeStationTargetPointC::FSFreeStationTargetPointC() : FSFieldbookItemC(FS_ITEM_FREE_STATION_TARGET) {}

bool FSFreeStationTargetPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_code).text(m_stationId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSFreeStationTargetPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSFreeStationTargetPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
