#include "app/exchange/fixpoints/ImportTransactionC.h"

#include "app/storage/FSStorageC.h"

ImportTransactionC::ImportTransactionC()
{
    m_open = FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
}

ImportTransactionC::~ImportTransactionC()
{
    rollback();
}

bool ImportTransactionC::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    return FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

void ImportTransactionC::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
}
