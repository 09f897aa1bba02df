#include "app/storage/FSR3dSegmentC.h"

FSR3dSegmentC::FSR3dSegmentC(uint8_t itemType) : FSR3dItemC(itemType) {}

FSR3dSegmentC::FSR3dSegmentC(uint8_t itemType, const FSR3dPointC& start, const FSR3dPointC& end, double length)
    : FSR3dItemC(itemType), m_start(start), m_end(end), m_length(length)
{
}

void FSR3dSegmentC::setStartPoint(const FSR3dPointC& point)
{
    m_start = point;
    clearSaved();
}

void FSR3dSegmentC::setEndPoint(const FSR3dPointC& point)
{
    m_end = point;
    clearSaved();
}

bool FSR3dSegmentC::fields(FSFieldListC& fields)
{
    m_start.fields(fields);
    m_end.fields(fields);
    fields.real(m_length);
    return fields.isGood();
}

bool FSR3dSegmentC::write(FSOStrStreamC& out)
{
    if (!FSR3dItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dSegmentC::read(FSIStrStreamC& in)
{
    if (!FSR3dItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
