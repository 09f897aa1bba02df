/*
 * Saves and loads a recorded coding with its eight attribute values and types, and finds the
 * scheme it belongs to. Derived classes choose the item type through the constructor and share
 * this layout.
 */
#include "app/storage/FSCodingValueC.h"

FSCodingValueC::FSCodingValueC(uint8_t itemType) : FSFieldbookItemC(itemType) {}

bool FSCodingValueC::fields(FSFieldListC& fields)
{
    fields.text(m_code).text(m_description);
    // Value and type alternate, so attribute 0 is complete before attribute 1 begins; two separate
    // loops would give a different layout.
    for (int i = 0; i < ATTRIBUTES; ++i)
        fields.text(m_values[i]).byte(m_types[i]);
    return fields.isGood();
}

bool FSCodingValueC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCodingValueC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}

void FSCodingValueC::setCode(const char* code)
{
    copyText(m_code, code);
    clearSaved();
}

void FSCodingValueC::setDescription(const char* description)
{
    copyText(m_description, description);
    clearSaved();
}

const char* FSCodingValueC::getAttributeValue(int index) const
{
    return index >= 0 && index < ATTRIBUTES ? m_values[index] : nullptr;
}

void FSCodingValueC::setAttributeValue(int index, const char* value)
{
    if (index < 0 || index >= ATTRIBUTES)
        return;
    copyText(m_values[index], value);
    clearSaved();
}

uint8_t FSCodingValueC::getAttributeType(int index) const
{
    // The 0 for a bad index looks the same as a stored type of 0.
    return index >= 0 && index < ATTRIBUTES ? m_types[index] : 0;
}

void FSCodingValueC::setAttributeType(int index, uint8_t type)
{
    if (index < 0 || index >= ATTRIBUTES)
        return;
    m_types[index] = type;
    clearSaved();
}

void FSCodingValueC::getCodingSchemeRef(FSRecordRefT& ref)
{
    // Not const, since m_schemeRef is handed over to keep a link once found; setCodingSchemeRef()
    // fills the same member.
    getLinkedRef(ref, FS_ITEM_CODING_SCHEME, m_schemeRef, true);
}
