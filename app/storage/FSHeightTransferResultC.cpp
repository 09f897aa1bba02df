#include "app/storage/FSHeightTransferResultC.h"

FSHeightTransferResultC::FSHeightTransferResultC() : FSFieldbookItemC(FS_ITEM_HEIGHT_TRANSFER_RESULT) {}

bool FSHeightTransferResultC::fields(FSFieldListC& fields)
{
    fields.real(m_sigmaHeight).real(m_heightChange);
    return fields.isGood();
}

bool FSHeightTransferResultC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSHeightTransferResultC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
