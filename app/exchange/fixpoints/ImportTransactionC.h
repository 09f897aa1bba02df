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

private:
    bool m_open = false;
};
