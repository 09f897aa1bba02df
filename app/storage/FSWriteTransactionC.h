#pragma once
#include <functional>
#include <initializer_list>

// One write transaction around the records a single user action stores
// (a measurement with its stake point and its result, say): they reach the
// job together or not at all, whatever fails or cuts the power between
// them. A job file cannot be attached while the transaction holds changes,
// so the jobs the action writes are made and attached first (name and
// content types given). Inside a caller's transaction it does nothing and
// the caller's decides. Rolled back unless committed.
//
// What a writer does besides its rows (the point id moved on, a once-only
// setting cleared, the beep) follows the outermost transaction too: the
// writer registers it to run after the commit, or registers its undo for a
// rollback, and the callers need not know.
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
    // Rolls the action back now when the transaction is its own (its undo
    // actions run); inside a caller's the caller's decides.
    void rollback();
    bool isOwn() const { return m_own; }

    // Runs the action once the open transaction of the job storage has
    // committed; at once when none is open. Dropped on a rollback.
    static void afterCommit(std::function<void()> action);
    // Runs the action when the open transaction rolls back (newest first);
    // nothing when none is open. What it refers to must outlive the
    // transaction.
    static void onRollback(std::function<void()> action);

private:
    bool m_own = false;
};
