#pragma once
#include <initializer_list>

// One write transaction around the records a single user action stores
// (a measurement with its stake point and its result, say): they reach the
// job together or not at all, whatever fails or cuts the power between
// them. A job file cannot be attached while the transaction holds changes,
// so the jobs the action writes are made and attached first (name and
// content types given). Inside a caller's transaction it does nothing and
// the caller's decides. Rolled back unless committed.
class FSWriteTransactionC
{
public:
    FSWriteTransactionC(const char* job, std::initializer_list<int> contentTypes);
    ~FSWriteTransactionC();
    FSWriteTransactionC(const FSWriteTransactionC&) = delete;
    FSWriteTransactionC& operator=(const FSWriteTransactionC&) = delete;

    // True when the records are in the job: committed, or left to the
    // caller's transaction. False: rolled back.
    bool commit();
    bool isOwn() const { return m_own; }

private:
    bool m_own = false;
};
