#include "app/storage/FSRefArcStkChordC.h"

FSRefArcStkChordC::FSRefArcStkChordC() : FSFieldbookItemC(FS_ITEM_REF_ARC_STAKE_CHORD) {}

bool FSRefArcStkChordC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).text(m_secondId).real(m_chordLength).real(m_sharedValue1).real(m_sharedValue2);
    return fields.isGood();
}

bool FSRefArcStkChordC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSRefArcStkChordC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
