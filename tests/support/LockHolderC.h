#pragma once
#include <cstdio>
#include <string>

// Another program (Python's sqlite3, a process of its own) holding a job
// file until told to let go: it has taken its lock when the constructor
// returns.
class LockHolderC
{
public:
    // how: "exclusive" (BEGIN EXCLUSIVE on a rollback-journal file), "read"
    // (a read transaction on a rollback-journal file: its shared lock stops
    // a writer's commit, not its writes), "wal" (a read transaction on the
    // file put into WAL mode) or "reserved" (a write not yet committed: its
    // reserved lock and its journal; the row "H" is committed at the
    // release). folder: where its script and release file go.
    LockHolderC(const std::string& file, const std::string& how, const std::string& folder);
    ~LockHolderC() { release(); }
    LockHolderC(const LockHolderC&) = delete;
    LockHolderC& operator=(const LockHolderC&) = delete;

    bool holds() const { return m_answer == "held\n"; }
    const std::string& answer() const { return m_answer; }
    // Lets go and waits until the program has ended.
    void release();

private:
    std::string m_release;
    int m_lock = -1;
    FILE* m_pipe = nullptr;
    std::string m_answer;
};
