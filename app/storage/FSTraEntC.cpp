#include "app/storage/FSTraEntC.h"

FSTraEntC::FSTraEntC() : FSFieldbookItemC(FS_ITEM_COGO_TRAVERSE_ENTRY) {}

bool FSTraEntC::fields(FSFieldListC& fields)
{
    fields.text(m_fromPointId).real(m_azimuth).real(m_distance).real(m_offset);
    return fields.isGood();
}

bool FSTraEntC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSTraEntC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
