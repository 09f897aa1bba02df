#include "app/storage/FSR3dEnterC.h"

#include "platform/CoreTypes.h"

FSR3dEnterC::FSR3dEnterC() : FSFieldbookItemC(FS_ITEM_ROAD3D_ENTRY) {}

double FSR3dEnterC::getValue(int number) const
{
    return number >= 1 && number <= VALUE_COUNT ? m_values[number - 1] : INVALID_DOUBLE;
}

void FSR3dEnterC::setValue(int number, double value)
{
    if (number < 1 || number > VALUE_COUNT)
        return;
    m_values[number - 1] = value;
    clearSaved();
}

bool FSR3dEnterC::fields(FSFieldListC& fields)
{
    fields.text(m_alignmentName).text(m_profileName).int16(m_mode);
    for (double& value : m_values)
        fields.real(value);
    return fields.isGood();
}

bool FSR3dEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSR3dEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
