#pragma once

// One read transaction of the job storage around an operator step of the
// data manager (a step, the show softkey, a search): the record loads of the
// step then take the job file's lock once instead of once per row. Inside a
// transaction of a caller it does nothing.
class DamReadTransactionC
{
public:
    DamReadTransactionC();
    ~DamReadTransactionC();
    DamReadTransactionC(const DamReadTransactionC&) = delete;
    DamReadTransactionC& operator=(const DamReadTransactionC&) = delete;

    bool isOwn() const { return m_own; }

private:
    bool m_own;
};
