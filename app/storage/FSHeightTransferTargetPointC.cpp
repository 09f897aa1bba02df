#include "app/storage/FSHeightTransferTargetPointC.h"

FSHeightTransferTargetPointC::FSHeightTransferTargetPointC() : FSFieldbookItemC(FS_ITEM_HEIGHT_TRANSFER_TARGET) {}

bool FSHeightTransferTargetPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_code).text(m_stationId).real(m_easting).real(m_northing).real(m_height);
    return fields.isGood();
}

bool FSHeightTransferTargetPointC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSHeightTransferTargetPointC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
