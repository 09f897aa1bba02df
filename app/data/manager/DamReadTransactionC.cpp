/*
 * Begins a storage transaction on construction and commits it on destruction, provided this object
 * began it.
 */
#include "app/data/manager/DamReadTransactionC.h"

#include "app/storage/FSStorageC.h"

DamReadTransactionC::DamReadTransactionC() : m_own(false)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed() || storage->getConnection().isInTransaction())
        return;
    // A begin that returns false leaves the destructor nothing to commit.
    m_own = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
}

DamReadTransactionC::~DamReadTransactionC()
{
    if (m_own)
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}
