// The job file's own structure for the plain-SQLite references of the
// imports: the record table with its two indexes and the counting trigger,
// as the job storage makes them, with the cache a job gets for an import and
// temporary storage in memory, so that a reference inserting into it does
// the same B-tree and trigger work per row as a job does (a bare table with
// at most one index does less).
#pragma once
#include <sqlite3.h>

#include <cstring>

namespace benchsupport
{

inline const char* const JOB_SCHEMA_SQL =
    "PRAGMA auto_vacuum=1; PRAGMA cache_size=2048; PRAGMA temp_store=2;"
    "CREATE TABLE fs_main ( 'fs_recid' INTEGER PRIMARY KEY NOT NULL, 'fs_itemtype' INTEGER, 'fs_textid' TEXT, "
    "'fs_flag1' INTEGER, 'fs_object' BLOB );"
    "CREATE TABLE fs_count ( 'fs_itemtype' INTEGER PRIMARY KEY NOT NULL, 'fs_cnt' INTEGER );"
    "WITH RECURSIVE t(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM t WHERE n < 127) "
    "INSERT INTO fs_count SELECT n, 0 FROM t;"
    "CREATE TRIGGER fs_cnt01 AFTER INSERT ON fs_main BEGIN "
    "  UPDATE fs_count SET fs_cnt=fs_cnt+1 WHERE fs_itemtype=new.fs_itemtype; END;"
    "CREATE INDEX index_fs_textid ON fs_main ( fs_itemtype ASC, fs_textid ASC );"
    "CREATE INDEX index_fs_item ON fs_main ( fs_itemtype ASC, fs_recid ASC );";

// Item type 18 (a fixed point), the id and the three coordinates as a blob.
inline const char* const JOB_INSERT_SQL = "INSERT INTO fs_main VALUES ( NULL, 18, ?, 0, ? )";
inline const char* const JOB_FIND_SQL = "SELECT fs_recid FROM fs_main WHERE fs_itemtype=18 AND fs_textid=? LIMIT 1";

inline void bindJobRow(sqlite3_stmt* insert, const char* id, const double* coordinates)
{
    unsigned char blob[3 * sizeof(double)];
    std::memcpy(blob, coordinates, sizeof blob);
    sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, blob, sizeof blob, SQLITE_TRANSIENT);
}

} // namespace benchsupport
