/*
 * Checks copying files between a source and a target folder that are opened once and then used for
 * several copies. The table test performs every case twice in fresh folders, once through the
 * opened pair and once with copyFile on full paths, and compares the result codes and a text
 * snapshot of the target folder. The other tests check that the listing of the target keeps up
 * with the copies, and that replacing the target folder after the open does not redirect a copy.
 * The folders must be laid before open is called, because the listing is expected to know the
 * files already there.
 */
#include "platform/FileSystem.h"
#include "platform/FolderCopyC.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>

using namespace plat;
namespace fs = std::filesystem;

namespace
{

class FolderCopyTest : public ::testing::Test
{
public:
    // Public: the table's laying functions reach them through the fixture.
    void SetUp() override { ASSERT_TRUE(m_root.valid()); }

    // Replaces the content of an existing file. The parent folder must exist already, since the
    // stream creates only the file.
    void put(const std::string& relative, const std::string& content)
    {
        std::ofstream(m_root.host(relative), std::ios::binary) << content;
    }

    // Every entry of a folder: its name with its content (a folder "<dir>",
    // a link "<link>"), read-only state and last-write second.
    std::map<std::string, std::string> state(const std::string& relative)
    {
        // The map sorts by name, which removes the unspecified order of the directory iterator
        // from the comparison.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(m_root.host(relative))) {
            // lstat does not follow links, so a link is recorded as a link and not as the file it
            // leads to.
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            std::string shown;
            if (S_ISLNK(st.st_mode)) {
                shown = "<link>";
            } else if (S_ISDIR(st.st_mode)) {
                shown = "<dir>";
            } else {
                std::ifstream in(e.path(), std::ios::binary);
                shown = std::string(std::istreambuf_iterator<char>(in), {});
                // Shown as "ro" only when the write bits of owner, group and others are all clear.
                shown += (st.st_mode & 0222) == 0 ? " ro " : " rw ";
                // Whole seconds only; a file ends up as, for example, "old rw " followed by its
                // time.
                shown += std::to_string(st.st_mtim.tv_sec);
            }
            out[e.path().filename().string()] = shown;
        }
        return out;
    }

    TempRootC m_root;
};

} // namespace

// Each copy through the opened folders must end as copyFile ends for the same
// two paths: its result, and what the target folder then holds.
TEST_F(FolderCopyTest, EachCopyEndsAsCopyFileDoes)
{
    struct CaseT
    {
        const char* what;
        // Receives both folders relative to the root. It runs when F1.FRT and F2.FRT already lie
        // in the source, so it can change them as well as prepare the target.
        std::function<void(FolderCopyTest&, const std::string& src, const std::string& dst)> lay;
        const char16_t* from;
        const char16_t* to;
        bool failIfExists;
        Rc rc;
    };
    const auto none = [](FolderCopyTest&, const std::string&, const std::string&) {};
    // The table fixes only the result code. What the target folder holds afterwards is not spelled
    // out per row; it just has to be the same for both ways.
    const CaseT cases[] = {
        {"a new name", none, u"F1.FRT", u"F1.FRT", false, Rc::Ok},
        {"an existing target",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) { t.put(dst + "/F1.FRT", "old"); },
         u"F1.FRT", u"F1.FRT", false, Rc::Ok},
        {"an existing target in another case",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) { t.put(dst + "/f1.frt", "old"); },
         u"F1.FRT", u"F1.FRT", false, Rc::Ok},
        {"an existing target kept",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) { t.put(dst + "/F1.FRT", "old"); },
         u"F1.FRT", u"F1.FRT", true, Rc::Exists},
        {"a read-only target",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) {
             // Written before the permissions change, as a read-only file could not normally be
             // opened for writing afterwards.
             t.put(dst + "/F1.FRT", "old");
             fs::permissions(t.m_root.host(dst + "/F1.FRT"), fs::perms::owner_read);
         },
         u"F1.FRT", u"F1.FRT", false, Rc::AccessDenied},
        {"a folder as the target",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) {
             fs::create_directory(t.m_root.host(dst + "/F1.FRT"));
         },
         u"F1.FRT", u"F1.FRT", false, Rc::IsDirectory},
        {"a missing source", none, u"NONE.FRT", u"F1.FRT", false, Rc::NotFound},
        {"a folder as the source",
         [](FolderCopyTest& t, const std::string& src, const std::string&) {
             fs::create_directory(t.m_root.host(src + "/SUB"));
         },
         u"SUB", u"F1.FRT", false, Rc::IsDirectory},
        {"a source named in another case", none, u"f2.frt", u"F2.FRT", false, Rc::Ok},
        {"a read-only source",
         [](FolderCopyTest& t, const std::string& src, const std::string&) {
             // The copy succeeds here, and the ro or rw mark in the snapshot makes both ways agree
             // on the copy's write permission.
             fs::permissions(t.m_root.host(src + "/F2.FRT"), fs::perms::owner_read);
         },
         u"F2.FRT", u"F2.FRT", false, Rc::Ok},
        {"a link on the stick as the target",
         [](FolderCopyTest& t, const std::string& src, const std::string& dst) {
             // The link stays within the temporary root but leads from Hard Disk into Internal
             // Memory, and that already counts as outside.
             fs::create_symlink(t.m_root.host(src + "/F2.FRT"), t.m_root.host(dst + "/F1.FRT"));
         },
         u"F1.FRT", u"F1.FRT", false, Rc::OutsideRoot},
        {"a full stick",
         [](FolderCopyTest& t, const std::string&, const std::string& dst) {
             t.put(dst + "/F1.FRT", "old");
             // put creates no folders, so sim has to be made first.
             fs::create_directories(t.m_root.host("sim"));
             t.put("sim/stick.txt", "capacity 4096\n");
         },
         u"F1.FRT", u"F1.FRT", false, Rc::DiskFull},
        {"a name that is no plain name", none, u"F1.FRT", u"A*B.FRT", false, Rc::InvalidName},
    };
    // Taken once for the whole table and 1000 hours back, so a copy that keeps the source's time
    // can be told from one stamped with the current time.
    const fs::file_time_type laidTime = fs::file_time_type::clock::now() - std::chrono::hours(1000);
    // Counts across both ways, so no two runs share a folder: the first case uses C0 and C1, the
    // second C2 and C3.
    int round = 0;
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.what);
        std::string results[2];
        for (int way = 0; way < 2; ++way, ++round) {
            // Removes the capacity file a case may have laid, so it does not carry over into the
            // next run.
            fs::remove_all(m_root.host("sim"));
            const std::string name = "C" + std::to_string(round);
            const std::string src = "Internal Memory/" + name;
            const std::string dst = "Hard Disk/" + name;
            fs::create_directories(m_root.host(src));
            fs::create_directories(m_root.host(dst));
            // 3003 bytes with a distinct ending, so a copy cut short shows in the snapshot.
            put(src + "/F1.FRT", std::string(3000, 'x') + "one");
            put(src + "/F2.FRT", "two");
            c.lay(*this, src, dst);
            // One time for every laid file, so the two ways compare alike.
            for (const std::string& folder : {src, dst}) {
                for (const auto& e : fs::directory_iterator(m_root.host(folder))) {
                    // is_regular_file follows links, and so does setting the time; without the
                    // second check a link's target would be stamped through the link.
                    if (e.is_regular_file() && !e.is_symlink()) {
                        fs::last_write_time(e.path(), laidTime);
                    }
                }
            }
            // Widening character by character is enough, because the name is only a C and digits.
            const std::u16string srcFolder = u"\\Internal Memory\\" + std::u16string(name.begin(), name.end());
            const std::u16string dstFolder = u"\\Hard Disk\\" + std::u16string(name.begin(), name.end());
            Rc rc = Rc::IoError;
            if (way == 0) {
                FolderCopyC folders;
                folders.open(srcFolder, dstFolder);
                // Without this check the comparison could lose its point: with folders that are
                // not open, copy works as copyFile does, and copyFile would be compared with
                // itself.
                EXPECT_TRUE(folders.isOpen());
                rc = folders.copy(c.from, c.to, c.failIfExists);
            } else {
                rc = copyFile(srcFolder + u"\\" + c.from, dstFolder + u"\\" + c.to, c.failIfExists);
            }
            EXPECT_EQ(rc, c.rc) << (way == 0 ? "through the opened folders" : "by copyFile");
            std::string shown;
            for (const auto& [entry, content] : state(dst)) {
                shown += entry + "=" + content + ";";
            }
            results[way] = shown;
        }
        // Compared even when the copy failed, so a failure must also leave the same target behind
        // both ways, such as the old content or no file.
        EXPECT_EQ(results[0], results[1]);
    }
}

// The overwrite questions of an export ask the listing: it must see the
// targets in any case, and the files the run has copied.
TEST_F(FolderCopyTest, TheListingFollowsTheCopies)
{
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    fs::create_directories(m_root.host("Hard Disk/Out"));
    put("Internal Memory/Formats/A.FRT", "a");
    put("Internal Memory/Formats/B.FRT", "b");
    // Lower case on purpose: the question for A.FRT below must find this file.
    put("Hard Disk/Out/a.frt", "old a");

    FolderCopyC folders;
    folders.open(u"\\Internal Memory\\Formats", u"\\Hard Disk\\Out");
    ASSERT_TRUE(folders.isOpen());
    EXPECT_TRUE(folders.targetExists(u"A.FRT"));
    EXPECT_FALSE(folders.targetExists(u"B.FRT"));
    EXPECT_EQ(folders.copy(u"B.FRT", u"B.FRT", false), Rc::Ok);
    // True without a second open: the copy itself has to add its target to the listing, and the
    // lookup ignores case.
    EXPECT_TRUE(folders.targetExists(u"b.frt"));
    EXPECT_EQ(folders.copy(u"B.FRT", u"B.FRT", true), Rc::Exists);
    EXPECT_EQ(folders.copy(u"A.FRT", u"A.FRT", false), Rc::Ok);
    // Two entries, not three: copying A.FRT took the place of a.frt instead of adding a second
    // file beside it.
    EXPECT_EQ(state("Hard Disk/Out").size(), 2u);

    // A target folder that is not there: every copy is copyFile's, and
    // nothing is listed.
    FolderCopyC missing;
    missing.open(u"\\Internal Memory\\Formats", u"\\Hard Disk\\Gone");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.targetExists(u"A.FRT"));
    // The source A.FRT exists, so NotFound comes from the target folder.
    EXPECT_EQ(missing.copy(u"A.FRT", u"A.FRT", false), Rc::NotFound);
}

// The folders are opened at the start: a target folder swapped for a link to
// the outside afterwards must not receive the copy.
TEST_F(FolderCopyTest, AFolderSwappedForALinkAfterTheOpenTakesNothingOutside)
{
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    fs::create_directories(m_root.host("Hard Disk/Out"));
    put("Internal Memory/Formats/A.FRT", "a");
    FolderCopyC folders;
    folders.open(u"\\Internal Memory\\Formats", u"\\Hard Disk\\Out");
    ASSERT_TRUE(folders.isOpen());
    // Happens after the open: from here on the path of the target folder leads outside, while the
    // object still holds what it opened before.
    fs::remove_all(m_root.host("Hard Disk/Out"));
    fs::create_directory_symlink(m_root.outside(), m_root.host("Hard Disk/Out"));
    // Any failure code will do; what counts is that success is not reported.
    EXPECT_NE(folders.copy(u"A.FRT", u"A.FRT", false), Rc::Ok);
    // Checked separately from the code, since a copy could report failure and still have left a
    // file outside.
    EXPECT_FALSE(fs::exists(m_root.outside() + "/A.FRT"));
}
