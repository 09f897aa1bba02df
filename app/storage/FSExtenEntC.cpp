#include "app/storage/FSExtenEntC.h"

FSExtenEntC::FSExtenEntC() : FSFieldbookItemC(FS_ITEM_COGO_EXTENSION_ENTRY) {}

bool FSExtenEntC::fields(FSFieldListC& fields)
{
    fields.text(m_lineStartId).text(m_lineEndId).text(m_thirdPointId).real(m_extension);
    return fields.isGood();
}

bool FSExtenEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSExtenEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
