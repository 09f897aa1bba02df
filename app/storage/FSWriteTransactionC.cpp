#include "app/storage/FSWriteTransactionC.h"

#include <string>
#include <utility>

#include "app/storage/FSStorageC.h"

FSWriteTransactionC::FSWriteTransactionC(const char* job, std::initializer_list<int> contentTypes)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed() || storage->getConnection().isInTransaction())
        return;
    if (job != nullptr && job[0] != '\0')
        for (int contentType : contentTypes)
            storage->prepareJob(job, contentType);
    m_own = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
}

FSWriteTransactionC::~FSWriteTransactionC()
{
    if (m_own)
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
}

bool FSWriteTransactionC::commit()
{
    if (!m_own)
        return true;
    m_own = false;
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->transaction(FSStorageC::TRANSACTION_COMMIT))
        return true;
    storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    return false;
}

void FSWriteTransactionC::rollback()
{
    if (!m_own)
        return;
    m_own = false;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
}

void FSWriteTransactionC::afterCommit(std::function<void()> action)
{
    FSStorageC::getInstance()->getConnection().afterCommit(std::move(action));
}

void FSWriteTransactionC::onRollback(std::function<void()> action)
{
    FSStorageC::getInstance()->getConnection().onRollback(std::move(action));
}
