/*
 * Runs the file-system manager against a temporary directory tree, so that real files can be made,
 * deleted and inspected. Tests lay out the tree through host paths with forward slashes, then call
 * the manager with device paths that start at a backslash. They check the returned number, 0 for
 * success and codes such as 2, 4 or 26 for the kind of failure, and often look at the host tree as
 * well, since a code alone does not show what was touched. The manager comes from getInstance()
 * and its export switch is state that tests share, so the fixture resets it before each one.
 */
#include "support/TempRootC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
class FSMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        // A fatal failure in SetUp keeps the test body from running, so the deleting calls are not
        // made without a valid root.
        ASSERT_TRUE(m_root.valid());
        // "Hard Disk" is left out on purpose: the export checks rely on it being absent at the
        // start.
        fs::create_directories(m_root.host("Internal Memory/DB"));
        mgr = FSMgrC::getInstance();
        mgr->setExpInternal(false);
    }
    void TearDown() override { plat::setDebugOutputEnabled(true); }

    // Paths are relative to the temporary root. An existing file of that name is overwritten.
    void file(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories(fs::path(m_root.host(relative)).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the manager looks at it.
        std::ofstream(m_root.host(relative)) << content;
    }
    // Follows symbolic links, so a dangling link counts as absent; use fs::is_symlink to ask about
    // the link itself.
    bool exists(const std::string& relative) { return fs::exists(m_root.host(relative)); }

    TempRootC m_root;
    FSMgrC* mgr = nullptr;
};

TEST_F(FSMgrTest, PathTableAndExportSwitch)
{
    EXPECT_EQ(FSMgrIC::instance(), mgr);
    // Wrapping the result in a u16string compares the text, not an address.
    EXPECT_EQ(std::u16string(mgr->getRootPath()), u"\\");
    EXPECT_EQ(std::u16string(mgr->getInternalMemoryPath()), u"\\Internal Memory");
    EXPECT_EQ(std::u16string(mgr->getRamDiskPath()), u"\\Internal Memory\\Temp");
    EXPECT_EQ(std::u16string(mgr->getWorkingPath()), u"\\Working");
    EXPECT_EQ(std::u16string(mgr->getSystemPath()), u"\\Internal Memory\\System");
    EXPECT_EQ(std::u16string(mgr->getDbgPath()), u"\\Internal Memory\\System");
    EXPECT_EQ(std::u16string(mgr->getLanguagePath()), u"\\Internal Memory\\System");
    EXPECT_EQ(std::u16string(mgr->getFormatsFilePath()), u"\\Internal Memory\\Formats");
    EXPECT_EQ(std::u16string(mgr->getDatabasePath()), u"\\Internal Memory\\DB");
    EXPECT_EQ(std::u16string(mgr->getKeyFilePath()), u"\\Hard Disk\\System");
    EXPECT_EQ(std::u16string(mgr->getApplDataPath()), u"\\Application Data");
    EXPECT_EQ(std::u16string(mgr->getBitmapPath()), u"\\Application Data");
    EXPECT_EQ(std::u16string(mgr->getWindowsPath()), u"\\Application Data");

    // No USB stick: the removable memory is missing until exports go inside.
    EXPECT_EQ(std::u16string(mgr->getRemovableMemoryPath()), u"\\Hard Disk");
    EXPECT_EQ(mgr->hasExtMemFolder(), 26);
    mgr->setExpInternal(true);
    EXPECT_TRUE(mgr->isExportInternal());
    EXPECT_EQ(std::u16string(mgr->getRemovableMemoryPath()), u"\\Internal Memory");
    EXPECT_EQ(mgr->hasExtMemFolder(), 0);
    mgr->setExpInternal(false);
    // With the switch back to external, creating the folder alone turns 26 into 0: the answer
    // depends on what is on disk.
    fs::create_directories(m_root.host("Hard Disk"));
    EXPECT_EQ(mgr->hasExtMemFolder(), 0);
}

TEST_F(FSMgrTest, MakeDirAndExistence)
{
    EXPECT_EQ(mgr->makeDir(u"\\Internal Memory\\Jobs"), 0);
    EXPECT_TRUE(exists("Internal Memory/Jobs"));
    EXPECT_EQ(mgr->makeDir(u"\\Internal Memory\\Jobs"), 0);        // already there
    EXPECT_EQ(mgr->makeDir(u"\\Internal Memory\\No\\Parent"), 26); // parents are not made
    EXPECT_EQ(mgr->makeDir(u"\\..\\escape"), 26);                  // outside the root
    // One ".." from the root leads to its parent, so this is where a folder that got out would
    // appear.
    EXPECT_FALSE(fs::exists(fs::path(m_root.root()).parent_path() / "escape"));

    file("Internal Memory/DB/job-A-01.db");
    file("Internal Memory/DB/job-B-02.db");
    file("Internal Memory/note.txt");
    struct
    {
        const char16_t* folder;
        const char16_t* name;
        short rc;
    } cases[] = {
        {u"\\Internal Memory\\DB", u"job-A-01.db", 0},
        {u"\\Internal Memory\\DB", u"JOB-a-01.DB", 0}, // names ignore case
        {u"\\Internal Memory\\DB", u"job-*-??.db", 0}, // wildcards
        {u"\\Internal Memory\\DB", u"job-C-*.db", 26},
        {u"\\Internal Memory\\Nowhere", u"x", 2},       // folder missing
        {u"\\Internal Memory\\note.txt", u"x", 2},      // folder is a file
        {u"\\..", u"etc", 2},                           // outside the root
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgr->fileExist(c.folder, c.name), c.rc);
    // The folder exists here, so the 2 (not 26) comes from the 256-character name.
    std::u16string longName(256, u'a');
    EXPECT_EQ(mgr->fileExist(u"\\Internal Memory\\DB", longName.c_str()), 2);
    // The prefix "\Internal Memory\" has 17 characters, and 17 + 242 = 259; a separator and the
    // name "x" would make 261.
    std::u16string longFolder = u"\\Internal Memory\\" + std::u16string(242, u'f');
    ASSERT_EQ(longFolder.size(), 259u);
    EXPECT_EQ(mgr->fileExist(longFolder.c_str(), u"x"), 2);

    EXPECT_EQ(mgr->fileExistExInf(u"\\Internal Memory\\DB\\*.db"), 0);
    EXPECT_EQ(mgr->fileExistExInf(u"\\Internal Memory\\DB"), 0); // a folder counts
    EXPECT_EQ(mgr->fileExistExInf(u"\\Internal Memory\\DB\\*.txt"), 26);
    EXPECT_EQ(mgr->fileExistExInf(u"\\..\\*"), 26);
}

TEST_F(FSMgrTest, FileSize)
{
    file("Internal Memory/size.bin", std::string(1234, 'z'));
    // Starts at -1 so that a size written by the call can be told from an untouched variable.
    long size = -1;
    EXPECT_EQ(mgr->fileSize(u"\\Internal Memory\\size.bin", &size), 0);
    EXPECT_EQ(size, 1234);
    EXPECT_EQ(mgr->fileSize(u"\\Internal Memory\\missing.bin", &size), 2);
    // The failed call overwrites the 1234 left from the call before, so no stale size survives.
    EXPECT_EQ(size, 0);
    // A folder succeeds with size 0, so a size of 0 does not by itself mean a missing file.
    EXPECT_EQ(mgr->fileSize(u"\\Internal Memory\\DB", &size), 0);
    EXPECT_EQ(size, 0);
}

TEST_F(FSMgrTest, DeleteFileWithAndWithoutClearingAttributes)
{
    file("Internal Memory/ro.txt");
    ASSERT_EQ(plat::setAttributes(u"\\Internal Memory\\ro.txt", plat::FA_READONLY), plat::Rc::Ok);
    EXPECT_EQ(mgr->deleteFile(u"\\Internal Memory\\ro.txt", false), 26);
    EXPECT_TRUE(exists("Internal Memory/ro.txt"));
    EXPECT_EQ(mgr->deleteFile(u"\\Internal Memory\\ro.txt", true), 0);
    EXPECT_FALSE(exists("Internal Memory/ro.txt"));

    // The flag also decides the code for a missing file: 2 when attributes are to be cleared, 26
    // when they are not.
    EXPECT_EQ(mgr->deleteFile(u"\\Internal Memory\\gone.txt", true), 2);
    EXPECT_EQ(mgr->deleteFile(u"\\Internal Memory\\gone.txt", false), 26);
    // Outside the root: the attributes cannot be touched, nothing is deleted.
    std::ofstream(m_root.outside() + "/victim.txt") << "keep";
    EXPECT_EQ(mgr->deleteFile(u"\\..\\outside\\victim.txt", true), 4);
    EXPECT_EQ(mgr->deleteFile(u"\\..\\outside\\victim.txt", false), 26);
    EXPECT_TRUE(fs::exists(m_root.outside() + "/victim.txt"));
}

TEST_F(FSMgrTest, RemoveDirectoryKeepsOrRemovesTheFolder)
{
    // The entries cover a plain file, a dot folder, nested folders and, once its attribute is set
    // below, a read-only file.
    for (const char* f : {"T/a.txt", "T/.hidden/b.txt", "T/sub/deeper/c.txt", "T/ro.txt"})
        file(std::string("Internal Memory/") + f);
    ASSERT_EQ(plat::setAttributes(u"\\Internal Memory\\T\\ro.txt", plat::FA_READONLY), plat::Rc::Ok);

    EXPECT_EQ(mgr->removeDirectory(u"\\Internal Memory\\T", true), 0);
    EXPECT_TRUE(exists("Internal Memory/T"));
    // fs::is_empty counts dot names too, so .hidden must be gone as well.
    EXPECT_TRUE(fs::is_empty(m_root.host("Internal Memory/T")));

    // Depends on the call above having left the folder in place and empty.
    EXPECT_EQ(mgr->removeDirectory(u"\\Internal Memory\\T", false), 0); // empty folders list too
    EXPECT_FALSE(exists("Internal Memory/T"));
    EXPECT_EQ(mgr->removeDirectory(u"\\Internal Memory\\T", false), 2); // not listable any more

    std::u16string tooLong = u"\\" + std::u16string(258, u'x');
    EXPECT_EQ(mgr->removeDirectory(tooLong.c_str(), true), 2);
    EXPECT_EQ(mgr->removeDirectory(u"\\..\\outside", false), 2);
    EXPECT_TRUE(fs::exists(m_root.outside()));
}

TEST_F(FSMgrTest, ClearFolderEmptiesInternalMemoryButKeepsIt)
{
    file("Internal Memory/System/SPLUSER1.conf");
    file("Internal Memory/DB/job-A-01.db");
    file("Internal Memory/top.txt");
    file("Windows/keep.txt");
    EXPECT_EQ(mgr->clearFolder(u"\\Internal Memory"), 0);
    EXPECT_TRUE(exists("Internal Memory"));
    EXPECT_TRUE(fs::is_empty(m_root.host("Internal Memory")));
    EXPECT_TRUE(exists("Windows/keep.txt"));
    // Unlike removeDirectory, which returns 2 for a folder it cannot list.
    EXPECT_EQ(mgr->clearFolder(u"\\Internal Memory\\Missing"), 0); // nothing to list is nothing to clear
}
// The format of the internal memory: the user's data go, the System folder
// (languages, pools) stays whole, whatever case its name is written in; a
// link in the folder goes as a link and what it points to stays.
TEST_F(FSMgrTest, ClearFolderExceptKeepsTheNamedFolderWhole)
{
    file("Internal Memory/System/English.lay");
    file("Internal Memory/System/sub/CPLUSER1.conf");
    file("Internal Memory/DB/job-A-01.db");
    file("Internal Memory/Codes/codes.db");
    // Shares its first letters with the kept folder, so it shows that the whole name is compared,
    // not a prefix.
    file("Internal Memory/SystemNot/x.txt");
    file("Internal Memory/top.txt");
    file("Windows/keep.txt");
    // A relative target is resolved from the folder holding the link, so this one reaches Windows
    // beside Internal Memory.
    fs::create_directory_symlink("../Windows", m_root.host("Internal Memory/toWindows"));
    EXPECT_EQ(mgr->clearFolderExcept(u"\\Internal Memory", u"SYSTEM"), 0);
    for (const char* kept : {"Internal Memory/System/English.lay", "Internal Memory/System/sub/CPLUSER1.conf",
                             "Windows/keep.txt"})
        EXPECT_TRUE(exists(kept)) << kept;
    for (const char* gone : {"Internal Memory/DB", "Internal Memory/Codes", "Internal Memory/SystemNot",
                             "Internal Memory/top.txt"})
        EXPECT_FALSE(exists(gone)) << gone;
    // exists() would follow a surviving link to Windows, so the link itself is asked for.
    EXPECT_FALSE(fs::is_symlink(m_root.host("Internal Memory/toWindows")));
    EXPECT_EQ(mgr->clearFolderExcept(u"\\Internal Memory\\Missing", u"System"), 0);
}
// Links inside a folder being removed go as links: what they point to (a
// sibling folder, the parent, the outside) keeps every file.
TEST_F(FSMgrTest, RemovingAFolderNeverFollowsItsLinks)
{
    file("Internal Memory/B/b1.txt");
    file("Internal Memory/B/deep/b2.txt");
    file("Internal Memory/A/a.txt");
    file("Internal Memory/A/sub/s.txt");
    file("Internal Memory/sibling.txt");
    std::ofstream(m_root.outside() + "/o.txt") << "outside";
    fs::create_directory_symlink("../B", m_root.host("Internal Memory/A/toB"));
    // Points back to the folder that holds A: a removal that followed it would reach sibling.txt
    // and B, and come round to A again.
    fs::create_directory_symlink("..", m_root.host("Internal Memory/A/up"));
    fs::create_directory_symlink("../..", m_root.host("Internal Memory/A/sub/upup"));
    fs::create_symlink("../B/b1.txt", m_root.host("Internal Memory/A/toFile"));
    fs::create_directory_symlink(m_root.outside(), m_root.host("Internal Memory/A/out"));
    fs::create_symlink(m_root.outside() + "/o.txt", m_root.host("Internal Memory/A/outFile"));
    // Has no target, yet it is still an entry of A and must go for A to count as empty.
    fs::create_symlink("nowhere", m_root.host("Internal Memory/A/dangling"));

    EXPECT_EQ(mgr->clearFolder(u"\\Internal Memory\\A"), 0);
    EXPECT_TRUE(fs::is_empty(m_root.host("Internal Memory/A")));
    // The clearing took the links away, so two are made again to cover the call that removes the
    // folder itself.
    fs::create_directory_symlink("../B", m_root.host("Internal Memory/A/toB"));
    fs::create_directory_symlink("..", m_root.host("Internal Memory/A/up"));
    EXPECT_EQ(mgr->removeDirectory(u"\\Internal Memory\\A", false), 0);
    EXPECT_FALSE(exists("Internal Memory/A"));

    for (const char* kept : {"Internal Memory/B/b1.txt", "Internal Memory/B/deep/b2.txt", "Internal Memory/sibling.txt"})
        EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_TRUE(fs::exists(m_root.outside() + "/o.txt"));
}

// Clearing goes on past an entry it cannot remove, but does not report
// success while that entry is still there.
TEST_F(FSMgrTest, ClearFolderFailsWhileAnEntryStays)
{
    file("Internal Memory/C/a.txt");
    // "\Internal Memory\C\" has 19 characters, so the path comes to 19 + 245 = 264, while the name
    // alone stays under the usual host limit of 255.
    const std::string longName(245, 'n'); // too long a path for the file-system manager
    file("Internal Memory/C/" + longName + "/x.txt");
    EXPECT_NE(mgr->clearFolder(u"\\Internal Memory\\C"), 0);
    EXPECT_FALSE(exists("Internal Memory/C/a.txt"));
    EXPECT_TRUE(exists("Internal Memory/C/" + longName));
    // Keeping the folder does not excuse the leftover: the long entry inside it still makes the
    // call fail.
    EXPECT_NE(mgr->removeDirectory(u"\\Internal Memory\\C", true), 0);
}
} // namespace
