#include "app/storage/FSReadTransactionC.h"

#include "app/storage/FSStorageC.h"

FSReadTransactionC::FSReadTransactionC() : m_own(false)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed() || storage->getConnection().isInTransaction())
        return;
    m_own = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
}

FSReadTransactionC::~FSReadTransactionC()
{
    if (m_own)
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}
