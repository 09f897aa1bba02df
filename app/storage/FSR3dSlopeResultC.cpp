#include "app/storage/FSR3dSlopeResultC.h"

#include "platform/CoreTypes.h"

FSR3dSlopeResultC::FSR3dSlopeResultC() : FSR3dStakeCheckResultC(FS_ITEM_ROAD3D_SLOPE_RESULT) {}

double FSR3dSlopeResultC::getSlopeValue(int number) const
{
    return number >= 1 && number <= SLOPE_VALUE_COUNT ? m_slopeValues[number - 1] : INVALID_DOUBLE;
}

void FSR3dSlopeResultC::setSlopeValue(int number, double value)
{
    if (number < 1 || number > SLOPE_VALUE_COUNT)
        return;
    m_slopeValues[number - 1] = value;
    clearSaved();
}

bool FSR3dSlopeResultC::fields(FSFieldListC& fields)
{
    fields.byte(m_secondMode).text(m_name);
    for (int number : {1, 4, 6, 8, 2, 5})
        fields.real(m_values[number - 1]);
    for (int number = 2; number <= SLOPE_VALUE_COUNT; ++number)
        fields.real(m_slopeValues[number - 1]);
    fields.real(m_slopeValues[0]);
    return fields.isGood();
}

bool FSR3dSlopeResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dSlopeResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
