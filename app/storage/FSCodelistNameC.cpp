/*
 * Stores and loads the name of the code list, a single text after the base part.
 */
#include "app/storage/FSCodelistNameC.h"

FSCodelistNameC::FSCodelistNameC() : FSItemC(FS_ITEM_CODELIST_NAME) {}

bool FSCodelistNameC::store()
{
    // The same job and content type as the codes use, so deleting by that content type covers the
    // name too.
    return insertStored(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
}

bool FSCodelistNameC::write(FSOStrStreamC& out)
{
    if (!FSItemC::write(out))
        return false;
    FSFieldListC list(out);
    list.text(m_name);
    return list.isGood();
}

bool FSCodelistNameC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    FSFieldListC list(in);
    list.text(m_name);
    return list.isGood();
}

void FSCodelistNameC::setName(const char* name)
{
    copyText(m_name, name);
    clearSaved();
}
