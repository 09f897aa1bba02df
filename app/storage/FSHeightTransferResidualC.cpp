#include "app/storage/FSHeightTransferResidualC.h"

FSHeightTransferResidualC::FSHeightTransferResidualC() : FSFieldbookItemC(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL) {}

bool FSHeightTransferResidualC::fields(FSFieldListC& fields)
{
    fields.real(m_residual).real(m_secondValue).text(m_pointId);
    return fields.isGood();
}

bool FSHeightTransferResidualC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSHeightTransferResidualC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
