#include "app/storage/FSStationResidualC.h"

FSStationResidualC::FSStationResidualC() : FSFieldbookItemC(FS_ITEM_STATION_RESIDUAL) {}

bool FSStationResidualC::fields(FSFieldListC& fields)
{
    fields.real(m_hzResidual)
        .real(m_distanceResidual)
        .real(m_heightResidual)
        .real(m_fourthValue)
        .real(m_fifthValue)
        .real(m_sixthValue)
        .text(m_pointId)
        .lowByte(m_flag);
    return fields.isGood();
}

bool FSStationResidualC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStationResidualC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
