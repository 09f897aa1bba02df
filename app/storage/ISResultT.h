#pragma once
#include <cstdint>
#include <memory>

#include "app/storage/ISStatementT.h"

struct sqlite3_stmt;

// Holds at most one prepared statement that stands on a result row. Taking
// a new statement, closing or destroying the holder lets go of the old one:
// a statement of its own is finalised, one kept by the connection is reset
// and handed back.
class ISResultT
{
public:
    ISResultT() = default;
    ~ISResultT();
    ISResultT(const ISResultT&) = delete;
    ISResultT& operator=(const ISResultT&) = delete;

    // Takes over a statement positioned on a row.
    void take(sqlite3_stmt* statement);
    // Borrows a kept statement positioned on a row (marked busy).
    void take(std::shared_ptr<ISStatementT> kept);
    bool hasStatement() const { return m_statement != nullptr; }

    // 100 on the next row, 101 when there are no more, else the failing code.
    int next();
    // Steps that fail for a cause of the file or the medium are counted
    // there from now on (the connection's count: a walk that stops part way
    // did not read everything).
    void countFailuresIn(uint64_t* counter) { m_failures = counter; }
    // Busy, locked, out of memory, I/O, damaged, cannot open, full: the
    // file could not be read or written as it is, whatever the statement.
    static bool isFileFailure(int rc);
    int32_t getInt(int column) const;
    int64_t getInt64(int column) const;
    double getDouble(int column) const;
    // Never null: an SQL NULL or a missing statement reads as "".
    const char* getText(int column) const;
    int getTextLength(int column) const;
    bool isNull(int column) const;
    // Valid until the next step or the close.
    const void* getBlob(int column) const;
    int getBlobLength(int column) const;
    // Both at once, the blob fetched first as its length must follow it: a
    // walk's page reads them for thousands of rows.
    const void* getBlob(int column, int& length) const;
    void close();

private:
    sqlite3_stmt* m_statement = nullptr;
    std::shared_ptr<ISStatementT> m_kept;
    uint64_t* m_failures = nullptr;
};
