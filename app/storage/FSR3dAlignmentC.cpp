#include "app/storage/FSR3dAlignmentC.h"

FSR3dAlignmentC::FSR3dAlignmentC() : FSR3dItemC(FS_ITEM_ALIGNMENT) {}

bool FSR3dAlignmentC::fields(FSFieldListC& fields)
{
    uint32_t seconds = m_timeStamp.getSeconds();
    fields.int16(m_kind).real(m_startChainage).uint32(seconds);
    if (fields.isReading() && fields.isGood())
        m_timeStamp.setSeconds(seconds);
    return fields.isGood();
}

void FSR3dAlignmentC::getTextId(std::string& textId) const
{
    textId = std::to_string(m_kind);
}

bool FSR3dAlignmentC::write(FSOStrStreamC& out)
{
    if (!FSR3dItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dAlignmentC::read(FSIStrStreamC& in)
{
    if (!FSR3dItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
