#include "app/storage/FSR2dChainEnterC.h"

FSR2dChainEnterC::FSR2dChainEnterC() : FSFieldbookItemC(FS_ITEM_ROAD2D_CHAINAGE_ENTRY) {}

bool FSR2dChainEnterC::fields(FSFieldListC& fields)
{
    fields.real(m_chainage).text(m_text1).text(m_text2);
    return fields.isGood();
}

bool FSR2dChainEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR2dChainEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
