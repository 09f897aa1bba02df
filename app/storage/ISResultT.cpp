/*
 * Reads columns from an SQLite statement that already stands on a row, and steps it on to further
 * rows. Both ways of taking a statement, and the destructor, go through the same close, so an
 * earlier statement is let go first. With no statement held, the getters give zero, empty text or
 * null, and a step gives SQLITE_MISUSE.
 */
#include "app/storage/ISResultT.h"

#include <sqlite3.h>

ISResultT::~ISResultT()
{
    close();
}

void ISResultT::take(sqlite3_stmt* statement)
{
    // Closing also forgets the failure counter, so countFailuresIn has to be called after take,
    // and again for each new statement.
    close();
    m_statement = statement;
}

void ISResultT::take(std::shared_ptr<ISStatementT> kept)
{
    close();
    if (kept == nullptr)
        return;
    // While busy is set, a drop by the connection only marks the statement, and release finalises
    // it later.
    kept->busy = true;
    m_statement = kept->statement;
    m_kept = std::move(kept);
}

int ISResultT::next()
{
    if (m_statement == nullptr)
        return SQLITE_MISUSE;
    const int rc = sqlite3_step(m_statement);
    if (m_failures != nullptr && isFileFailure(rc))
        ++*m_failures;
    return rc;
}

bool ISResultT::isFileFailure(int rc)
{
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff gives 10, SQLITE_IOERR.
    switch (rc & 0xff)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

int32_t ISResultT::getInt(int column) const
{
    return m_statement != nullptr ? sqlite3_column_int(m_statement, column) : 0;
}

int64_t ISResultT::getInt64(int column) const
{
    return m_statement != nullptr ? sqlite3_column_int64(m_statement, column) : 0;
}

double ISResultT::getDouble(int column) const
{
    return m_statement != nullptr ? sqlite3_column_double(m_statement, column) : 0.0;
}

const char* ISResultT::getText(int column) const
{
    if (m_statement == nullptr)
        return "";
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

int ISResultT::getTextLength(int column) const
{
    if (m_statement == nullptr)
        return 0;
    // The text must be fetched first so that the length is that of the text.
    sqlite3_column_text(m_statement, column);
    return sqlite3_column_bytes(m_statement, column);
}

bool ISResultT::isNull(int column) const
{
    return m_statement == nullptr || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

const void* ISResultT::getBlob(int column) const
{
    return m_statement != nullptr ? sqlite3_column_blob(m_statement, column) : nullptr;
}

const void* ISResultT::getBlob(int column, int& length) const
{
    length = 0;
    if (m_statement == nullptr)
        return nullptr;
    const void* blob = sqlite3_column_blob(m_statement, column);
    length = sqlite3_column_bytes(m_statement, column);
    return blob;
}

int ISResultT::getBlobLength(int column) const
{
    if (m_statement == nullptr)
        return 0;
    sqlite3_column_blob(m_statement, column);
    return sqlite3_column_bytes(m_statement, column);
}

void ISResultT::close()
{
    // For a kept statement m_statement is only a copy of the record's pointer. Finalising it here
    // would leave the record pointing at a freed statement, so release decides.
    if (m_kept != nullptr)
    {
        m_kept->release();
        m_kept.reset();
    }
    else if (m_statement != nullptr)
    {
        sqlite3_finalize(m_statement);
    }
    m_statement = nullptr;
    m_failures = nullptr;
}
