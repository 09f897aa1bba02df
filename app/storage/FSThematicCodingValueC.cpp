#include "app/storage/FSThematicCodingValueC.h"

FSThematicCodingValueC::FSThematicCodingValueC() : FSCodingValueC(FS_ITEM_THEMATIC_CODING) {}

bool FSThematicCodingValueC::write(FSOStrStreamC& out)
{
    if (!FSCodingValueC::write(out))
        return false;
    FSFieldListC list(out);
    list.text(m_pointId);
    return list.isGood();
}

bool FSThematicCodingValueC::read(FSIStrStreamC& in)
{
    if (!FSCodingValueC::read(in))
        return false;
    FSFieldListC list(in);
    list.text(m_pointId);
    return list.isGood();
}

void FSThematicCodingValueC::setPointId(const char* id)
{
    copyText(m_pointId, id);
    clearSaved();
}
