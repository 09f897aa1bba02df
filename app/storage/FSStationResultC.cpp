#include "app/storage/FSStationResultC.h"

FSStationResultC::FSStationResultC() : FSFieldbookItemC(FS_ITEM_STATION_RESULT) {}

bool FSStationResultC::fields(FSFieldListC& fields)
{
    fields.real(m_sigmaEasting).real(m_sigmaNorthing).real(m_sigmaHeight).real(m_sigmaPosition);
    return fields.isGood();
}

bool FSStationResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSStationResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
