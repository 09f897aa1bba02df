#pragma once

// One read transaction of the job storage around a step that loads many
// records (a data manager step or search, an export step): the loads then
// take the job file's lock once instead of once per row. Inside a
// transaction of a caller it does nothing.
class FSReadTransactionC
{
public:
    FSReadTransactionC();
    ~FSReadTransactionC();
    FSReadTransactionC(const FSReadTransactionC&) = delete;
    FSReadTransactionC& operator=(const FSReadTransactionC&) = delete;

    bool isOwn() const { return m_own; }

private:
    bool m_own;
};
