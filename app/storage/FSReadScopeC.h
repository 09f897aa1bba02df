#pragma once

// Reads run inside one transaction while it lives: the job files are locked
// once for all of them, not once a statement (a search that loads thousands
// of records otherwise spends most of its time taking and dropping locks).
// Does nothing when a transaction is already open or the storage failed.
// Only for reads: attaching a job meanwhile is fine (the storage suspends a
// transaction without changes for it).
class FSReadScopeC
{
public:
    FSReadScopeC();
    ~FSReadScopeC();
    FSReadScopeC(const FSReadScopeC&) = delete;
    FSReadScopeC& operator=(const FSReadScopeC&) = delete;

private:
    bool m_began = false;
};
