/*
 * Saves and loads a set of eight attribute names, running the same loop over them in both
 * directions after the base part.
 */
#include "app/storage/FSCodingSchemeC.h"

FSCodingSchemeC::FSCodingSchemeC() : FSFieldbookItemC(FS_ITEM_CODING_SCHEME) {}

bool FSCodingSchemeC::fields(FSFieldListC& fields)
{
    // The reference keeps each name a char array with its size; plain auto would turn it into a
    // bare pointer.
    for (auto& name : m_names)
        fields.text(name);
    return fields.isGood();
}

bool FSCodingSchemeC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCodingSchemeC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}

const char* FSCodingSchemeC::getAttributeName(int index) const
{
    return index >= 0 && index < ATTRIBUTES ? m_names[index] : nullptr;
}

void FSCodingSchemeC::setAttributeName(int index, const char* name)
{
    // A refused index returns before clearSaved(), leaving the object as it was.
    if (index < 0 || index >= ATTRIBUTES)
        return;
    copyText(m_names[index], name);
    clearSaved();
}
