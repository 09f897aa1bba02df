#include "app/storage/FSR3dPointC.h"

FSR3dPointC::FSR3dPointC(const char* pointId, double x, double y) : m_x(x), m_y(y)
{
    setPointId(pointId);
}

void FSR3dPointC::setPointId(const char* pointId)
{
    int n = 0;
    if (pointId != nullptr)
    {
        while (n < ID_CAPACITY - 1 && pointId[n] != '\0')
        {
            m_pointId[n] = pointId[n];
            ++n;
        }
    }
    m_pointId[n] = '\0';
}

bool FSR3dPointC::fields(FSFieldListC& fields)
{
    fields.boundedText(m_pointId).real(m_x).real(m_y);
    return fields.isGood();
}
