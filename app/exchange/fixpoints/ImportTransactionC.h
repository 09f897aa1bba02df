#pragma once

// One import as one storage transaction: begun when the import starts (its
// target job stored), committed at its clean end, rolled back when the
// import is left any other way (an error, a stop, the object destroyed), so
// that a file broken in the middle leaves the job as it was.
class ImportTransactionC
{
public:
    ImportTransactionC();
    ~ImportTransactionC();
    ImportTransactionC(const ImportTransactionC&) = delete;
    ImportTransactionC& operator=(const ImportTransactionC&) = delete;

    // False when the storage could not begin one; the import then runs
    // without (each point stored on its own).
    bool isOpen() const { return m_open; }
    bool commit();
    void rollback();

    // The answers of commitBatch.
    enum BatchT : int
    {
        BATCH_NEXT = 0,      // committed, the next batch begun
        BATCH_FULL = 1,      // committed, but the job memory is full now
        BATCH_FAILED = 2,    // the commit failed (rolled back)
        BATCH_NOT_BEGUN = 3, // committed, the next batch could not begin
    };
    // A long import in batches: what is stored so far is committed, the
    // storage tested (unless it failed to open; a full one is marked full)
    // and the next batch begun, so an abort or a crash loses one batch.
    int commitBatch();

private:
    bool m_open = false;
};
