/*
 * Runs wildcard searches over a small temporary tree and checks which names come back, in what
 * order, with which result codes, attributes, sizes and times. Tests on the fixture each start
 * from a freshly laid Jobs folder plus a link that leads out of the root, and their expected lists
 * and sizes depend on exactly those names. A search is started by findFirst and continued by
 * findNext on the same object until it reports the end. The last test needs no disk: it calls the
 * pattern matcher directly.
 */
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace
{

class FindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on an unusable
        // root.
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Jobs/Sub"));
        // Mixed case, an empty middle part, names without a dot and a leading dot each serve a row
        // of the pattern table.
        for (const char* name : {"job-Site-01.db", "JOB-park-12.DB", "job-x-1.db", "job-a-123.db",
                                 "job--07.db", "notes.txt", "README", ".hidden", "a.b.c"}) {
            // Each file holds its own name, so its size is the length of the name: notes.txt has 9
            // bytes.
            std::ofstream(m_root.host(std::string("Jobs/") + name)) << name;
        }
        fs::create_symlink(m_root.outside(), m_root.host("out"));
    }

    // All names a search returns, in order; the result code of findFirst.
    Rc list(std::u16string_view pattern, std::vector<std::u16string>& names)
    {
        // Cleared first, so a failed search compares equal to the empty list in its table row.
        names.clear();
        FindFileC find;
        FindDataT data;
        Rc rc = find.findFirst(pattern, data);
        if (rc != Rc::Ok) {
            return rc;
        }
        // findFirst has already filled data with the first entry, so it is stored before findNext
        // is asked.
        do {
            names.push_back(data.name);
        } while ((rc = find.findNext(data)) == Rc::Ok);
        EXPECT_EQ(rc, Rc::NoMoreItems);
        // Asking again after the end must repeat NoMoreItems, not turn into the NotOpen that
        // follows a close.
        EXPECT_EQ(find.findNext(data), Rc::NoMoreItems);
        return Rc::Ok;
    }

    TempRootC m_root;
};

using NamesT = std::vector<std::u16string>;

} // namespace

TEST_F(FindTest, Patterns)
{
    struct CaseT
    {
        std::u16string pattern;
        Rc rc;
        NamesT names;
    };
    // The comparison includes order: sorted without regard to case, so JOB-park falls between
    // job-a and job-Site. The folder Sub is listed like a file, and there are no entries for "."
    // and "..".
    const NamesT all = {u".hidden", u"a.b.c", u"job--07.db", u"job-a-123.db", u"JOB-park-12.DB",
                        u"job-Site-01.db", u"job-x-1.db", u"notes.txt", u"README", u"Sub"};
    const CaseT cases[] = {
        {u"\\Jobs\\job-*-??.db", Rc::Ok, {u"job--07.db", u"JOB-park-12.DB", u"job-Site-01.db"}},
        {u"\\JOBS\\*", Rc::Ok, all},
        {u"\\Jobs\\*.*", Rc::Ok, all}, // names without a dot too
        {u"\\Jobs\\*.DB", Rc::Ok, {u"job--07.db", u"job-a-123.db", u"JOB-park-12.DB", u"job-Site-01.db", u"job-x-1.db"}},
        {u"\\Jobs\\readme.*", Rc::Ok, {u"README"}},
        {u"\\Jobs\\*.c", Rc::Ok, {u"a.b.c"}},
        {u"\\Jobs\\a*c", Rc::Ok, {u"a.b.c"}},
        {u"\\Jobs\\?????", Rc::Ok, {u"a.b.c"}},
        {u"\\Jobs\\NOTES.TXT", Rc::Ok, {u"notes.txt"}},
        {u"/Jobs/su?", Rc::OutsideRoot, {}},
        {u"\\Jobs/su?", Rc::Ok, {u"Sub"}},
        {u"\\Jobs\\*.db.*", Rc::NotFound, {}},
        {u"\\Jobs\\job-*-??.dbx", Rc::NotFound, {}},
        {u"\\Jobs\\", Rc::NotFound, {}},
        {u"\\Missing\\*", Rc::NotFound, {}},
        {u"\\Jobs\\notes.txt\\*", Rc::NotFound, {}},
        {u"\\Jo*\\*", Rc::InvalidName, {}},
        {u"*.db", Rc::InvalidName, {}},
        {u"\\..\\*", Rc::OutsideRoot, {}},
        {u"\\out\\*", Rc::OutsideRoot, {}},
        {u"C:\\*", Rc::OutsideRoot, {}},
    };
    for (const auto& c : cases) {
        NamesT names;
        EXPECT_EQ(list(c.pattern, names), c.rc) << rcName(c.rc);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FindTest, ReportsAttributesSizeAndTime)
{
    ASSERT_EQ(setAttributes(u"\\Jobs\\notes.txt", FA_READONLY), Rc::Ok);
    FindFileC find;
    FindDataT data;
    ASSERT_EQ(find.findFirst(u"\\Jobs\\notes.txt", data), Rc::Ok);
    // Compared whole, so a stray bit fails too; the archive bit is expected although only
    // FA_READONLY was passed.
    EXPECT_EQ(data.attributes, uint32_t(FA_ARCHIVE | FA_READONLY));
    EXPECT_EQ(data.size, 9u);
    int64_t seconds = 0;
    ASSERT_EQ(getLastWriteTime(u"\\Jobs\\notes.txt", seconds), Rc::Ok);
    EXPECT_EQ(data.lastWriteTime, seconds);

    // The same object starts a new search without a close in between.
    ASSERT_EQ(find.findFirst(u"\\Jobs\\s*", data), Rc::Ok);
    EXPECT_EQ(data.name, u"Sub");
    EXPECT_EQ(data.attributes, uint32_t(FA_DIRECTORY));
    EXPECT_EQ(data.size, 0u);

    // The leading dot alone makes the file hidden; nothing set that attribute.
    ASSERT_EQ(find.findFirst(u"\\Jobs\\.h*", data), Rc::Ok);
    EXPECT_EQ(data.attributes, uint32_t(FA_ARCHIVE | FA_HIDDEN));

    // A failed search leaves nothing to continue; so does close.
    EXPECT_EQ(find.findFirst(u"\\Jobs\\zzz*", data), Rc::NotFound);
    EXPECT_EQ(find.findNext(data), Rc::NotOpen);
    ASSERT_EQ(find.findFirst(u"\\Jobs\\*", data), Rc::Ok);
    find.close();
    EXPECT_EQ(find.findNext(data), Rc::NotOpen);
}

// A listing shows a link as a link: one leading outside shows nothing of its
// target (neither size nor time), one inside shows its target.
TEST_F(FindTest, LinksShowTheirTargetOnlyInsideTheRoot)
{
    std::ofstream(m_root.outside() + "/big.bin") << std::string(1234, 'b');
    // 400 days back, so the target's time cannot coincide with that of the link created just now.
    fs::last_write_time(m_root.outside() + "/big.bin", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    fs::create_symlink(m_root.outside() + "/big.bin", m_root.host("Jobs/outFile"));
    // A relative target is resolved from the link's own folder, so this leads to Jobs/notes.txt.
    fs::create_symlink("notes.txt", m_root.host("Jobs/inFile"));
    fs::create_directory_symlink("Sub", m_root.host("Jobs/inDir"));
    FindFileC find;
    FindDataT data;
    ASSERT_EQ(find.findFirst(u"\\Jobs\\outFile", data), Rc::Ok);
    EXPECT_NE(data.attributes & FA_REPARSE_POINT, 0u);
    EXPECT_EQ(data.attributes & FA_DIRECTORY, 0u);
    EXPECT_EQ(data.size, 0u);
    struct stat target {};
    ASSERT_EQ(::stat((m_root.outside() + "/big.bin").c_str(), &target), 0);
    EXPECT_NE(data.lastWriteTime, static_cast<int64_t>(target.st_mtim.tv_sec));
    ASSERT_EQ(find.findFirst(u"\\Jobs\\inFile", data), Rc::Ok);
    EXPECT_NE(data.attributes & FA_REPARSE_POINT, 0u);
    EXPECT_EQ(data.size, 9u); // "notes.txt"
    ASSERT_EQ(find.findFirst(u"\\Jobs\\inDir", data), Rc::Ok);
    EXPECT_EQ(data.attributes & (FA_REPARSE_POINT | FA_DIRECTORY), uint32_t(FA_REPARSE_POINT | FA_DIRECTORY));
    // The link leads to a folder, but saying so would already reveal something about a target
    // outside.
    ASSERT_EQ(find.findFirst(u"\\out", data), Rc::Ok);
    EXPECT_EQ(data.attributes & FA_DIRECTORY, 0u);
}

TEST(FindMatch, WildcardsLikeWindows)
{
    struct CaseT
    {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    };
    // Traced: *an*an* covers banana as b, an, an, a, while b*n*x fails because no x is left. A
    // pattern must cover the whole name, so *.db rejects x.db.bak. A closing .* also accepts a
    // name with no dot, hence JOB for job.*, but not jobs, whose s stays uncovered. Case is
    // ignored beyond ASCII too.
    const CaseT cases[] = {
        {u"*", u"anything", true},
        {u"*a", u"banana", true},
        {u"*an*an*", u"banana", true},
        {u"b*n*x", u"banana", false},
        {u"??", u"abc", false},
        {u"???", u"abc", true},
        {u"*.db", u"x.db.bak", false},
        {u"*.*", u"noext", true},
        {u"job.*", u"JOB", true},
        {u"job.*", u"jobs", false},
        {u"\u00c9t\u00e9*", u"\u00e9T\u00c9.txt", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFileC::matches(c.pattern, c.name), c.match);
    }
}
