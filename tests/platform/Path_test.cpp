#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "platform/ManualClockC.h"
#include "platform/Text.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace
{

class PathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Internal Memory/Jobs"));
        std::ofstream(m_root.host("Internal Memory/Jobs/Site.db")) << "x";
        fs::create_directories(m_root.outside() + "/secret");
        fs::create_symlink(m_root.outside(), m_root.host("link"));
        fs::create_symlink("/etc", m_root.host("etclink"));
        fs::create_symlink(m_root.outside() + "/nothing-yet", m_root.host("dangling"));
        fs::create_symlink(m_root.host("Internal Memory"), m_root.host("Internal Memory/Jobs/back"));
        fs::create_symlink(m_root.outside(), m_root.host("Internal Memory/Jobs/out"));
        setDebugSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override
    {
        setDebugSink(nullptr);
    }

    TempRootC m_root;
    std::vector<std::string> m_lines;
};

} // namespace

TEST_F(PathTest, MapsInstrumentPathsUnderTheRoot)
{
    // A name with more UTF-8 bytes than UTF-16 units, beside names of its
    // byte length and of its unit length.
    std::ofstream(m_root.host("Internal Memory/Jobs/\xC3\x9C" "bung.db")) << "x";
    std::ofstream(m_root.host("Internal Memory/Jobs/uebung.db")) << "x";
    std::ofstream(m_root.host("Internal Memory/Jobs/Ubung.db")) << "x";
    struct CaseT
    {
        std::u16string path;
        std::string host; // relative to the root
    };
    const CaseT cases[] = {
        {u"\\", ""},
        {u"\\Internal Memory\\Jobs\\Site.db", "Internal Memory/Jobs/Site.db"},
        // Case-insensitive match of existing entries, new names keep their case.
        {u"\\INTERNAL MEMORY\\jobs\\SITE.DB", "Internal Memory/Jobs/Site.db"},
        {u"\\internal memory/jobs/New.DB", "Internal Memory/Jobs/New.DB"},
        {u"\\Hard Disk\\New Folder\\File.txt", "Hard Disk/New Folder/File.txt"},
        // "." and repeated separators are dropped.
        {u"\\.\\Internal Memory\\\\.\\Jobs\\", "Internal Memory/Jobs"},
        {u"\\Caf\u00e9\\\u4E2D", "Caf\xC3\xA9/\xE4\xB8\xAD"},
        {u"\\Internal Memory\\JOBS\\\u00fc" "BUNG.DB", "Internal Memory/Jobs/\xC3\x9C" "bung.db"},
        {u"\\Internal Memory\\Jobs\\UBUNG.DB", "Internal Memory/Jobs/Ubung.db"},
        // A link that stays inside the root is fine, also when its name
        // matches only case-insensitively.
        {u"\\Internal Memory\\Jobs\\back\\Jobs", "Internal Memory/Jobs/back/Jobs"},
        {u"\\internal memory\\JOBS\\BACK\\jobs\\New.db", "Internal Memory/Jobs/back/Jobs/New.db"},
    };
    for (const auto& c : cases) {
        std::string host;
        ASSERT_EQ(mapPath(c.path, host), Rc::Ok) << m_root.host(c.host);
        EXPECT_EQ(host, m_root.host(c.host));
    }
    // Narrow instrument paths are Windows-1252.
    std::string host;
    ASSERT_EQ(mapPath(std::string_view("\\Caf\xE9\\\x80"), host), Rc::Ok);
    EXPECT_EQ(host, m_root.host("Caf\xC3\xA9/\xE2\x82\xAC"));
}

TEST_F(PathTest, AnOpenOfWhatIsNotThereAnswersNotFound)
{
    std::ofstream(m_root.host("Internal Memory/Jobs/notes.txt")) << "x";
    const struct
    {
        const char16_t* path;
        bool missing;
    } cases[] = {
        {u"\\Internal Memory\\Jobs\\Site.db", false},
        {u"\\INTERNAL MEMORY\\JOBS\\site.DB", false},
        {u"\\Internal Memory\\Jobs\\None.db", true},
        {u"\\Internal Memory\\No Folder\\Site.db", true},
        // A file on the way: ENOTDIR, not there as well.
        {u"\\Internal Memory\\Jobs\\notes.txt\\Site.db", true},
        // Through a link that stays inside the root.
        {u"\\Internal Memory\\Jobs\\back\\Jobs\\Site.db", false},
        {u"\\Internal Memory\\Jobs\\back\\Jobs\\None.db", true},
    };
    for (const auto& c : cases) {
        std::string host;
        ASSERT_EQ(mapPath(c.path, host), Rc::Ok);
        // Every way of opening an existing file answers as the entry is.
        for (FileAccessT access : {FileAccessT::Read, FileAccessT::ReadWrite}) {
            FileC file;
            EXPECT_EQ(file.open(c.path, access, FileCreateT::OpenExisting), c.missing ? Rc::NotFound : Rc::Ok) << host;
        }
        FileC file;
        EXPECT_EQ(file.open(c.path, FileAccessT::Write, FileCreateT::TruncateExisting) == Rc::NotFound, c.missing)
            << host;
    }
    // A link leaving the root is still refused before anything is looked for.
    FileC file;
    EXPECT_EQ(file.open(u"\\Internal Memory\\Jobs\\out\\secret\\None.db", FileAccessT::Read,
                        FileCreateT::OpenExisting),
              Rc::OutsideRoot);
}

TEST_F(PathTest, AReadOpensWhatTheMappingFindsAndNothingItRefuses)
{
    fs::create_symlink(m_root.host("Internal Memory/Jobs/Site.db"), m_root.host("Internal Memory/Jobs/leaf.db"));
    fs::create_directories(m_root.host("Hard Disk"));
    std::ofstream(m_root.host("Hard Disk/plain.txt")) << "x";
    fs::create_symlink(m_root.host("Internal Memory"), m_root.host("Hard Disk/im"));
    const struct
    {
        const char16_t* path;
        Rc rc; // FileC, reading an existing file
    } cases[] = {
        {u"\\Internal Memory\\Jobs\\Site.db", Rc::Ok},
        {u"\\Internal Memory//.\\Jobs\\Site.db", Rc::Ok},
        {u"\\Hard Disk\\plain.txt", Rc::Ok},
        {u"\\Internal Memory\\Jobs", Rc::IsDirectory},
        // Another case, a link inside the root (on the way or last).
        {u"\\INTERNAL MEMORY\\JOBS\\site.DB", Rc::Ok},
        {u"\\Internal Memory\\Jobs\\back\\Jobs\\Site.db", Rc::Ok},
        {u"\\Internal Memory\\Jobs\\leaf.db", Rc::Ok},
        // Refused or not there, as the mapping says.
        {u"\\Hard Disk\\im\\Jobs\\Site.db", Rc::OutsideRoot},
        {u"\\link\\secret", Rc::OutsideRoot},
        {u"\\etclink\\passwd", Rc::OutsideRoot},
        {u"\\Internal Memory\\Jobs\\..\\Jobs\\Site.db", Rc::OutsideRoot},
        {u"\\Internal Memory\\Jobs\\a*b", Rc::InvalidName},
        {u"\\Internal Memory\\Jobs\\None.db", Rc::NotFound},
        {u"\\Internal Memory\\Jobs\\Site.db\\x", Rc::NotFound},
        // The root is a folder, as for a write.
        {u"\\", Rc::IsDirectory},
    };
    for (const auto& c : cases) {
        const std::string host = m_root.host(std::string(utf16ToUtf8(c.path)));
        FileC file;
        EXPECT_EQ(file.open(c.path, FileAccessT::Read, FileCreateT::OpenExisting), c.rc) << host;
        if (c.rc == Rc::Ok) {
            char buffer[4] = {};
            size_t got = 0;
            ASSERT_EQ(file.read(buffer, sizeof buffer, got), Rc::Ok);
            EXPECT_EQ(std::string(buffer, got), "x");
        }
    }
    std::string host;
    // A root set by hand to the host's "/" maps nothing, and opens nothing either.
    ASSERT_EQ(::setenv("ORLA_ROOT", "/", 1), 0);
    EXPECT_EQ(mapPath(u"\\etc\\passwd", host), Rc::NoRoot);
    FileC file;
    EXPECT_EQ(file.open(u"\\etc\\passwd", FileAccessT::Read, FileCreateT::OpenExisting), Rc::NoRoot);
    ASSERT_EQ(::setenv("ORLA_ROOT", m_root.root().c_str(), 1), 0);
}

TEST_F(PathTest, RefusesPathsThatLeaveTheRootOrAreMalformed)
{
    struct CaseT
    {
        std::u16string path;
        Rc rc;
    };
    const CaseT cases[] = {
        {u"\\..\\outside", Rc::OutsideRoot},
        {u"\\Internal Memory\\..\\..\\etc\\passwd", Rc::OutsideRoot},
        {u"\\Internal Memory\\..\\Jobs", Rc::OutsideRoot},
        {u"\\Internal Memory/../../x", Rc::OutsideRoot},
        {u"/etc/passwd", Rc::OutsideRoot},
        {u"C:\\x", Rc::OutsideRoot},
        {u"c:/x", Rc::OutsideRoot},
        {u"\\\\server\\share\\x", Rc::OutsideRoot},
        {u"\\link", Rc::OutsideRoot},
        {u"\\LINK\\secret\\new.txt", Rc::OutsideRoot},
        {u"\\etclink\\passwd", Rc::OutsideRoot},
        {u"\\dangling", Rc::OutsideRoot},
        // Links further down, by their exact name and by another case.
        {u"\\Internal Memory\\Jobs\\out\\secret\\x", Rc::OutsideRoot},
        {u"\\INTERNAL MEMORY\\jobs\\OUT", Rc::OutsideRoot},
        {u"\\Internal Memory\\Jobs\\back\\Jobs\\out\\new", Rc::OutsideRoot},
        {u"\\Internal Memory\\Jobs\\back\\..\\..\\x", Rc::OutsideRoot},
        {std::u16string(u"\\Internal Memory\0\\..\\x", 23), Rc::InvalidName},
        {std::u16string(u"\\a\0", 3), Rc::InvalidName},
        {u"", Rc::InvalidName},
        {u"Internal Memory\\Jobs", Rc::InvalidName},
        {u"\\a*b", Rc::InvalidName},
        {u"\\a:b", Rc::InvalidName},
        {u"\\a\nb", Rc::InvalidName},
        {u"\\...", Rc::InvalidName},
        {u"\\" + std::u16string(300, u'n'), Rc::InvalidName},
    };
    for (const auto& c : cases) {
        m_lines.clear();
        std::string host = "stale";
        EXPECT_EQ(mapPath(c.path, host), c.rc) << rcName(c.rc);
        EXPECT_TRUE(host.empty());
        // Every refusal says why on the debug output.
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_NE(m_lines[0].find("refused"), std::string::npos) << m_lines[0];
        EXPECT_NE(m_lines[0].find(rcName(c.rc)), std::string::npos) << m_lines[0];
    }
}

TEST_F(PathTest, RefusedPathsCreateNothingOutsideTheRoot)
{
    const std::u16string targets[] = {
        u"\\link\\made.txt", u"\\dangling", u"\\..\\made.txt", u"\\LINK\\secret\\made.txt",
    };
    for (const auto& path : targets) {
        FileC file;
        EXPECT_EQ(file.open(path, FileAccessT::Write, FileCreateT::CreateAlways), Rc::OutsideRoot);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(createDirectoryTree(path + u"\\sub"), Rc::OutsideRoot);
        EXPECT_EQ(copyFile(u"\\Internal Memory\\Jobs\\Site.db", path, false), Rc::OutsideRoot);
        EXPECT_EQ(moveFile(u"\\Internal Memory\\Jobs\\Site.db", path), Rc::OutsideRoot);
    }
    EXPECT_EQ(removeDirectoryTree(u"\\link\\secret"), Rc::OutsideRoot);

    std::vector<std::string> outside;
    for (const auto& e : fs::recursive_directory_iterator(m_root.outside())) {
        outside.push_back(e.path().string());
    }
    EXPECT_EQ(outside, std::vector<std::string>{m_root.outside() + "/secret"});
    EXPECT_TRUE(fs::exists(m_root.host("Internal Memory/Jobs/Site.db")));
}

TEST(InstrumentRoot, SetStoresTheCanonicalRootProcessWide)
{
    TempRootC temp;
    ASSERT_TRUE(temp.valid());
    fs::create_directories(temp.outside() + "/real");
    fs::create_symlink(temp.outside() + "/real", temp.outside() + "/alias");

    ASSERT_EQ(setInstrumentRoot(temp.outside() + "/alias/"), Rc::Ok);
    EXPECT_EQ(instrumentRoot(), temp.outside() + "/real");
    // Kept where every copy of the library sees it.
    ASSERT_NE(std::getenv("ORLA_ROOT"), nullptr);
    EXPECT_EQ(std::string(std::getenv("ORLA_ROOT")), temp.outside() + "/real");

    EXPECT_EQ(setInstrumentRoot(temp.outside() + "/missing"), Rc::NotFound);
    EXPECT_EQ(setInstrumentRoot("/"), Rc::InvalidArgument);
    EXPECT_EQ(instrumentRoot(), temp.outside() + "/real"); // unchanged by the failures

    clearInstrumentRoot();
    std::string host;
    EXPECT_EQ(mapPath(u"\\Windows", host), Rc::NoRoot);
    EXPECT_FALSE(fileExists(u"\\"));
}

// The root's resolved form is kept between mappings: it must follow every
// change of the setting (set again, set by hand, cleared) and of the root
// folder itself (gone, or put back as a link to another folder).
TEST(InstrumentRoot, MappingFollowsTheRootWhenItChanges)
{
    TempRootC temp;
    ASSERT_TRUE(temp.valid());
    const std::string a = temp.outside() + "/a";
    const std::string b = temp.outside() + "/b";
    fs::create_directories(a + "/Jobs");
    fs::create_directories(b + "/JOBS");
    fs::create_symlink(b, temp.outside() + "/to-b");

    std::string host;
    ASSERT_EQ(setInstrumentRoot(a), Rc::Ok);
    ASSERT_EQ(mapPath(u"\\jobs\\x", host), Rc::Ok);
    EXPECT_EQ(host, a + "/Jobs/x");

    ASSERT_EQ(setInstrumentRoot(b), Rc::Ok);
    ASSERT_EQ(mapPath(u"\\jobs\\x", host), Rc::Ok);
    EXPECT_EQ(host, b + "/JOBS/x");

    // Set by hand, through a link: mapped below its resolved form.
    ASSERT_EQ(::setenv("ORLA_ROOT", (temp.outside() + "/to-b").c_str(), 1), 0);
    ASSERT_EQ(mapPath(u"\\jobs\\x", host), Rc::Ok);
    EXPECT_EQ(host, b + "/JOBS/x");

    // The root folder gone: nothing maps, as with no root at all.
    ASSERT_EQ(setInstrumentRoot(a), Rc::Ok);
    ASSERT_EQ(mapPath(u"\\jobs", host), Rc::Ok);
    fs::remove_all(a);
    EXPECT_EQ(mapPath(u"\\jobs", host), Rc::NoRoot);
    EXPECT_EQ(mapPath(u"\\", host), Rc::NoRoot);
    EXPECT_FALSE(fileExists(u"\\"));

    // Put back as a link to another folder: mapped below where it leads now.
    fs::create_symlink(b, a);
    ASSERT_EQ(mapPath(u"\\jobs\\x", host), Rc::Ok);
    EXPECT_EQ(host, b + "/JOBS/x");
    FileC file;
    ASSERT_EQ(file.open(u"\\Jobs\\made.txt", FileAccessT::Write, FileCreateT::CreateAlways), Rc::Ok);
    file.close();
    EXPECT_TRUE(fs::exists(b + "/JOBS/made.txt"));

    clearInstrumentRoot();
    EXPECT_EQ(mapPath(u"\\jobs", host), Rc::NoRoot);
}

// Every change of a folder shows in the next case-insensitive look-up and
// open (the clock a few seconds past the changes, where a listing kept while
// its folder looked unchanged would miss them).
TEST_F(PathTest, ACaseInsensitiveLookUpSeesEveryChangeOfItsFolder)
{
    const std::string folder = m_root.host("Application Data");
    fs::create_directories(folder);
    std::ofstream(folder + "/a.bmp") << "x";
    std::ofstream(folder + "/b.bmp") << "x";
    std::ofstream(folder + "/B.bmp") << "x";
    const int64_t realNowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    ManualClockC clock(realNowMs + 5000);
    ClockC::install(&clock);
    const auto lookUp = [](const char16_t* path) {
        std::string host;
        EXPECT_EQ(mapPath(path, host), Rc::Ok);
        return host;
    };
    ASSERT_EQ(lookUp(u"\\Application Data\\A.BMP"), folder + "/a.bmp");
    ASSERT_EQ(lookUp(u"\\Application Data\\A_F.BMP"), folder + "/A_F.BMP");
    // Of two entries that differ in case only, the byte-wise smaller.
    ASSERT_EQ(lookUp(u"\\Application Data\\b.BMP"), folder + "/B.bmp");

    // An open must see every change the look-up sees.
    const auto opens = [](const char16_t* path) {
        FileC file;
        return file.open(path, FileAccessT::Read, FileCreateT::OpenExisting);
    };
    ASSERT_EQ(opens(u"\\Application Data\\A_F.BMP"), Rc::NotFound);

    const struct
    {
        const char* what;
        std::function<void()> change;
        const char16_t* path;
        std::string expected; // relative to the folder
        Rc opened;
    } cases[] = {
        {"a file added", [&] { std::ofstream(folder + "/a_f.bmp") << "x"; }, u"\\Application Data\\A_F.BMP", "a_f.bmp",
         Rc::Ok},
        {"a file renamed", [&] { fs::rename(folder + "/a_f.bmp", folder + "/A_f.bmp"); }, u"\\application data\\a_f.bmp",
         "A_f.bmp", Rc::Ok},
        {"a file removed", [&] { fs::remove(folder + "/A_f.bmp"); }, u"\\Application Data\\A_F.BMP", "A_F.BMP",
         Rc::NotFound},
        {"the folder made anew", [&] {
             fs::remove_all(folder);
             fs::create_directories(folder);
             std::ofstream(folder + "/C.bmp") << "x";
         }, u"\\Application Data\\c.BMP", "C.bmp", Rc::Ok},
        {"the old name gone with it", [] {}, u"\\Application Data\\A.BMP", "A.BMP", Rc::NotFound},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(lookUp(c.path), folder + "/" + c.expected) << c.what;
        EXPECT_EQ(opens(c.path), c.opened) << c.what;
    }

    // The same changes met first by an open.
    std::ofstream(folder + "/e.bmp") << "x";
    ASSERT_EQ(lookUp(u"\\Application Data\\E.BMP"), folder + "/e.bmp");
    const struct
    {
        const char* what;
        std::function<void()> change;
        const char16_t* path;
        Rc opened;
    } openedFirst[] = {
        {"unchanged, another case", [] {}, u"\\Application Data\\E.BMP", Rc::Ok},
        {"unchanged, not there", [] {}, u"\\Application Data\\E_F.BMP", Rc::NotFound},
        {"a file added", [&] { std::ofstream(folder + "/e_f.bmp") << "x"; }, u"\\Application Data\\E_F.BMP", Rc::Ok},
        {"a file renamed", [&] { fs::rename(folder + "/e_f.bmp", folder + "/E_f.bmp"); }, u"\\Application Data\\e_F.bmp",
         Rc::Ok},
        {"the folder made anew", [&] {
             fs::remove_all(folder);
             fs::create_directories(folder);
             std::ofstream(folder + "/F_f.bmp") << "x";
         }, u"\\Application Data\\f_F.BMP", Rc::Ok},
        {"the folder a link to a copy", [&] {
             fs::rename(folder, folder + " real");
             fs::create_directory_symlink(folder + " real", folder);
         }, u"\\Application Data\\F_F.BMP", Rc::Ok},
    };
    for (const auto& c : openedFirst) {
        c.change();
        EXPECT_EQ(opens(c.path), c.opened) << c.what;
    }
    ClockC::install(nullptr);
}
