#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/storage/ISConnectionC.h"

namespace
{

struct ExecCaseT
{
    const char* sql;
    int rc;
    const char* error; // nullptr: not checked
};

TEST(ISConnection, ExecuteAnswersSqliteCodes)
{
    ISConnectionC closed;
    std::string error;
    EXPECT_EQ(closed.exec("SELECT 1;", &error), 1);
    EXPECT_EQ(error, "Database not open");

    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE fs_main ( a INTEGER, b TEXT );"), 0);
    const ExecCaseT cases[] = {
        {"", 1, "Empty SQL Statement"},
        {"SELECT name FROM main.sqlite_master WHERE type='table' AND name='fs_main';", 100, nullptr},
        {"SELECT name FROM main.sqlite_master WHERE type='table' AND name='fs_none';", 0, nullptr},
        {"BEGIN; UPDATE fs_main SET a=1; COMMIT;", 0, nullptr},
        {"   ;  ", 0, nullptr},
        {"SELEC nothing", 1, nullptr},
        {"INSERT INTO nosuch VALUES(1);", 1, "no such table: nosuch"},
    };
    for (const ExecCaseT& k : cases)
    {
        error.clear();
        EXPECT_EQ(c.exec(k.sql, &error), k.rc) << k.sql;
        if (k.error != nullptr)
        {
            EXPECT_EQ(error, k.error) << k.sql;
        }
    }
    EXPECT_FALSE(c.isInTransaction());
}

TEST(ISConnection, BindsValuesInOrderAndHandsTheRowOver)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER, d REAL, s TEXT, b BLOB, n INTEGER );"), 0);
    const unsigned char blob[] = {0, 1, 2, 0xFF};
    ISBindValueT none;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(-7), ISBindValueT::ofDouble(2.5),
                                  ISBindValueT::ofText("it's"), ISBindValueT::ofBlob(blob, 4), none};
    ASSERT_EQ(c.executeWith("INSERT INTO t VALUES( ?, ?, ?, ?, ? );", values), 0);
    EXPECT_EQ(c.lastInsertRowId(), 1);

    ISResultT r;
    ASSERT_EQ(c.query("SELECT i, d, s, b, n FROM t;", nullptr, r), 100);
    EXPECT_EQ(r.getInt(0), -7);
    EXPECT_EQ(r.getDouble(1), 2.5);
    EXPECT_STREQ(r.getText(2), "it's");
    ASSERT_EQ(r.getBlobLength(3), 4);
    EXPECT_EQ(0, memcmp(r.getBlob(3), blob, 4));
    EXPECT_TRUE(r.isNull(4)); // a value of kind 0 leaves its parameter unbound
    EXPECT_EQ(r.next(), 101);
}

TEST(ISConnection, TracksWhetherTheOpenTransactionHasChanges)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER );"), 0);
    ASSERT_EQ(c.exec("BEGIN;"), 0);
    EXPECT_TRUE(c.isInTransaction());
    EXPECT_FALSE(c.transactionHasChanges());
    ASSERT_EQ(c.exec("INSERT INTO t VALUES(1);"), 0);
    EXPECT_TRUE(c.transactionHasChanges());
    ASSERT_EQ(c.exec("ROLLBACK;"), 0);
    EXPECT_FALSE(c.transactionHasChanges());
}

TEST(ISConnection, OpenRefusesAnEmptyPathAndAFolder)
{
    ISConnectionC c;
    std::string error;
    EXPECT_FALSE(c.open("", &error));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.open("/proc/nonexistent-folder/x.db", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
