#pragma once
// A medium that takes every write of a transaction and refuses its commit:
// once a row the condition names is inserted into (or, with deletes,
// deleted from) the job file, a deferred constraint of this connection's
// temporary schema fails at the COMMIT, which leaves the transaction open
// until its ROLLBACK (as SQLite does for a commit it cannot finish). What a
// program says and keeps after such a commit shows whether it waited for it.
#include <gtest/gtest.h>

#include <string>

#include "app/storage/FSStorageC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"

namespace refusedcommit
{
// {rows} in the condition names the file's table; NEW or OLD the row. The
// file must exist.
inline void refuseCommits(const char* job, int contentType, const std::string& condition, bool deletes = false)
{
    FSStorageC* storage = FSStorageC::getInstance();
    std::string alias;
    int jobId = 0;
    ASSERT_EQ(storage->getDatabase().lookupJob(job, contentType, alias, jobId), ISDatabaseC::LOOKUP_OK) << job;
    std::string when = condition;
    for (std::size_t at = when.find("{rows}"); at != std::string::npos; at = when.find("{rows}"))
        when.replace(at, 6, alias + ".fs_main");
    ISConnectionC& connection = storage->getConnection();
    ASSERT_FALSE(connection.isInTransaction());
    std::string error;
    ASSERT_EQ(connection.exec("PRAGMA foreign_keys=ON;", &error), ISConnectionC::RC_OK) << error;
    ASSERT_EQ(connection.exec("CREATE TEMP TABLE IF NOT EXISTS commit_parent ( id INTEGER PRIMARY KEY );", &error),
              ISConnectionC::RC_OK)
        << error;
    ASSERT_EQ(connection.exec("CREATE TEMP TABLE IF NOT EXISTS commit_child ( p INTEGER REFERENCES "
                              "commit_parent(id) DEFERRABLE INITIALLY DEFERRED );",
                              &error),
              ISConnectionC::RC_OK)
        << error;
    ASSERT_EQ(connection.exec(std::string("CREATE TEMP TRIGGER commit_refused AFTER ") +
                                  (deletes ? "DELETE" : "INSERT") + " ON " + alias + ".fs_main WHEN " + when +
                                  " BEGIN INSERT INTO commit_child VALUES ( 1 ); END;",
                              &error),
              ISConnectionC::RC_OK)
        << error;
}

inline void allowCommits()
{
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    connection.exec("DROP TRIGGER IF EXISTS temp.commit_refused;");
    connection.exec("PRAGMA foreign_keys=OFF;");
}
} // namespace refusedcommit
