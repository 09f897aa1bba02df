#include "app/storage/FSR3dStakeCheckResultC.h"

#include "platform/CoreTypes.h"

FSR3dStakeCheckResultC::FSR3dStakeCheckResultC() : FSFieldbookItemC(FS_ITEM_ROAD3D_STAKE_CHECK_RESULT) {}

FSR3dStakeCheckResultC::FSR3dStakeCheckResultC(uint8_t itemType) : FSFieldbookItemC(itemType) {}

double FSR3dStakeCheckResultC::getValue(int number) const
{
    return number >= 1 && number <= VALUE_COUNT ? m_values[number - 1] : INVALID_DOUBLE;
}

void FSR3dStakeCheckResultC::setValue(int number, double value)
{
    if (number < 1 || number > VALUE_COUNT)
        return;
    m_values[number - 1] = value;
    clearSaved();
}

bool FSR3dStakeCheckResultC::fields(FSFieldListC& fields)
{
    fields.text(m_name).byte(m_firstMode).byte(m_secondMode);
    for (double& value : m_values)
        fields.real(value);
    return fields.isGood();
}

bool FSR3dStakeCheckResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dStakeCheckResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
