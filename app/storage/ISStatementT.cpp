#include "app/storage/ISStatementT.h"

#include <sqlite3.h>

void ISStatementT::release()
{
    if (statement == nullptr)
        return;
    if (dropped)
    {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    else
    {
        // Reset ends its read of the file; cleared parameters never point
        // into values that are gone.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    busy = false;
}

void ISStatementT::drop()
{
    dropped = true;
    if (!busy && statement != nullptr)
    {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}
