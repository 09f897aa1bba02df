/*
 * Keeps one storage transaction open at a time, with m_open telling commit, rollback and the
 * destructor whether there is still one to end.
 */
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
    // Cleared ahead of the call, so a failed commit is not followed by a rollback from the
    // destructor; commitBatch sends that one itself.
    m_open = false;
    return FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

int ImportTransactionC::commitBatch()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (m_open && !commit())
    {
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
        return BATCH_FAILED;
    }
    int answer = BATCH_NEXT;
    if (!storage->isOpenFailed() && storage->checkMemoryFull(nullptr))
    {
        storage->setMemoryFull(true);
        answer = BATCH_FULL;
    }
    // Begun even when the memory is full, and BATCH_FULL then stays the answer whether or not this
    // succeeds.
    m_open = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    if (!m_open && answer == BATCH_NEXT)
        answer = BATCH_NOT_BEGUN;
    return answer;
}

void ImportTransactionC::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
}
