#pragma once

struct sqlite3_stmt;

// A prepared statement kept by its connection for reuse. While a result
// holder stands on it, it is busy and no one else gets it; a statement
// dropped from the connection meanwhile (detach, schema change, close) is
// finalised by the holder when it lets go.
struct ISStatementT
{
    sqlite3_stmt* statement = nullptr;
    bool busy = false;
    bool dropped = false;

    // Back to the connection: reset with its parameters cleared, or
    // finalised when dropped.
    void release();
    // Out of the connection: finalised now, or by the holder when busy.
    void drop();
};
