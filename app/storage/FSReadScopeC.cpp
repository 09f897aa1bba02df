#include "app/storage/FSReadScopeC.h"

#include "app/storage/FSStorageC.h"

FSReadScopeC::FSReadScopeC()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr || storage->isOpenFailed() || storage->getConnection().isInTransaction())
        return;
    m_began = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
}

FSReadScopeC::~FSReadScopeC()
{
    if (!m_began)
        return;
    FSStorageC* storage = FSStorageC::getInstance();
    // Someone else may have ended it (a rollback after a failure).
    if (storage != nullptr && storage->getConnection().isInTransaction())
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
}
