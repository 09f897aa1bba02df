#include "app/storage/FSRemoteHeightResultC.h"

FSRemoteHeightResultC::FSRemoteHeightResultC() : FSFieldbookItemC(FS_ITEM_REMOTE_HEIGHT_RESULT) {}

bool FSRemoteHeightResultC::fields(FSFieldListC& fields)
{
    fields.real(m_remoteHeight)
        .text(m_pointId)
        .text(m_basePointId)
        .real(m_deltaEasting)
        .real(m_deltaNorthing)
        .real(m_baseNorthing)
        .real(m_baseEasting)
        .real(m_baseHeight);
    return fields.isGood();
}

bool FSRemoteHeightResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRemoteHeightResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
