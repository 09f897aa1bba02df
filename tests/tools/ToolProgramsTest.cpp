// The resource tools as a user meets them on ordinary mistakes: a one-line
// message and an exit code that tells, help and version on stdout, and no
// output file left behind, whole or half.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const std::string BIN = ORLA_BINARY_DIR;
const std::string SOURCE = ORLA_SOURCE_DIR;

// A file that cannot be opened reads as an empty string, so comparing two results proves something
// only if one of them is known to have content.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a folder of its own with a "work" folder inside, where the tools run. The
// captured stdout and stderr are kept beside "work", not in it, so leftInWork() sees only the
// test's inputs and what a tool wrote.
class ToolPrograms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The seed and the test name can repeat from one run to the next, so a folder left by an
        // interrupted run is removed before the new one is made.
        dir = fs::temp_directory_path() /
              ("tool-programs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "work");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs "tool args" in the work folder; its exit code (-1 when it did not
    // exit normally), its stdout and stderr.
    int run(const std::string& tool, const std::string& args)
    {
        // The cd makes relative paths in args resolve in the work folder. args reaches the shell
        // as it stands, so callers put their own quotes round paths. Both redirections truncate,
        // so out and err describe the latest run only.
        const std::string command = "cd '" + (dir / "work").string() + "' && '" + BIN + "/" + tool + "' " + args +
                                    " > '" + (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        out = readAll(dir / "out.txt");
        err = readAll(dir / "err.txt");
        // WEXITSTATUS means something only after a normal exit. A tool the shell cannot find still
        // exits normally, with the shell's code 127.
        if (status == -1 || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    // Every file the work folder holds, by name.
    std::vector<std::string> leftInWork() const
    {
        std::vector<std::string> names;
        // The iteration order is unspecified, so a caller expecting more than one name has to sort
        // or just count. Empty folders do not show up.
        for (const auto& e : fs::recursive_directory_iterator(dir / "work"))
            if (!e.is_directory())
                names.push_back(fs::relative(e.path(), dir / "work").string());
        return names;
    }
    // Works on copies, so that tests can spoil rows without touching the source tree. copy_file
    // throws when the target exists, so this can run only once per test.
    void copyPoolTables()
    {
        fs::create_directories(dir / "work" / "tables");
        for (const char* name : {"status.txt", "sysvalues.txt", "factory.txt", "dataflash.txt"})
            fs::copy_file(SOURCE + "/resources/pools/" + name, dir / "work" / "tables" / name);
    }
    void appendRow(const std::string& table, const std::string& row)
    {
        // The temporary stream is closed at the end of the statement, so the row is on disk before
        // the next tool starts.
        std::ofstream(dir / "work" / "tables" / table, std::ios::app) << row << "\n";
    }

    fs::path dir;
    std::string out;
    std::string err;
};

TEST_F(ToolPrograms, MistakesGiveAMessageAnExitCodeAndNoOutput)
{
    const std::string lang = "'" + SOURCE + "/resources/lang/common' '" + SOURCE + "/resources/lang/english'";
    fs::create_directories(dir / "work" / "folder");
    // One row of 100000 pixels, far over the limit of 8192 that the message quotes. After the move
    // into "pix" it is the only file in the work folder, and "folder" stays empty for the cases
    // that need a folder without pictures.
    std::ofstream(dir / "work" / "wide.pix") << "colour a 0\npixels\n" << std::string(100000, 'a') << "\n";
    fs::create_directories(dir / "work" / "pix");
    fs::rename(dir / "work" / "wide.pix", dir / "work" / "pix" / "Wide.pix");
    struct CaseT
    {
        const char* tool;
        std::string args;
        // 2 for a command line the tool cannot accept, which must also print the usage; 1 when the
        // command is understood but its input or output fails.
        int code;
        const char* says; // on stderr
    };
    const CaseT cases[] = {
        {"laytool", "dump folder", 1, "folder: not a file"},
        {"laytool", "dump nosuch.lay", 1, "nosuch.lay: no such file"},
        {"laytool", "build -o folder " + lang, 1, "cannot write folder: it is a folder"},
        {"laytool", "build " + lang, 2, "build needs -o"},
        {"laytool", "", 2, "no command given"},
        {"laytool", "build --bogus -o x.lay " + lang, 2, "unknown option '--bogus'"},
        {"bmptool", "sheet /nonexistent x.png", 1, "/nonexistent: no such folder"},
        {"bmptool", "sheet folder x.png", 1, "holds no picture"},
        {"bmptool", "build pix out", 1, "row of 100000 pixels, more than 8192"},
        {"bmptool", "build nosuch out", 1, "nosuch: no such folder"},
        {"bmptool", "sheet folder", 2, "sheet takes two arguments"},
        {"pooltool", "tables", 2, "give the tables folder and the output folder"},
        {"pooltool", "nosuch folder", 1, "nosuch/status.txt: cannot open"},
        {"pooltool", "folder nosuch", 1, "nosuch: no such output folder"},
        {"fwtool", "", 2, "give a command: build or dump"},
        {"fwtool", "build --name x", 2, "give the package with -o"},
        {"fwtool", "build -o x.fw --version 1.2", 2, "bad version '1.2'"},
        {"fwtool", "build -o x.fw --version 1.0.8.0", 2, "special 0 to 7"},
        {"fwtool", "build -o x.fw --date 32.1.2026", 2, "bad date '32.1.2026'"},
        {"fwtool", "build -o x.fw --object 700,a,1.0.0.0", 2, "bad object '700,a,1.0.0.0'"},
        {"fwtool", "build -o x.fw --object 700,a,1.0.0.0,1.1.2026,nosuch.bin", 1, "nosuch.bin: no such file"},
        {"fwtool", "build -o x.fw --name " + std::string(100, 'n'), 1, "longer than 99 characters"},
        {"fwtool", "build -o folder", 1, "folder"},
        {"fwtool", "dump nosuch.fw", 1, "nosuch.fw: no such file"},
        {"fwtool", "dump a.fw b.fw", 2, "dump takes one package"},
    };
    // The cases share one work folder, so a file left by one of them would also fail the checks of
    // those after it.
    for (const CaseT& c : cases) {
        const std::string line = std::string(c.tool) + " " + c.args;
        EXPECT_EQ(run(c.tool, c.args), c.code) << line << "\n" << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << line << " lacks: " << c.says << "\n" << err;
        if (c.code == 2) {
            EXPECT_NE(err.find("usage:"), std::string::npos) << line;
        }
        EXPECT_TRUE(out.empty()) << line << "\n" << out;
        // Only the inputs are left: no output, no temporary file.
        EXPECT_EQ(leftInWork(), std::vector<std::string>{"pix/Wide.pix"}) << line;
    }
}

TEST_F(ToolPrograms, HelpAndVersionGoToStdoutAndOptionsTakeAnEqualsSign)
{
    for (const char* tool : {"laytool", "bmptool", "pooltool", "fwtool"}) {
        EXPECT_EQ(run(tool, "--help"), 0) << tool;
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(out.rfind("usage: ", 0), 0u) << tool << "\n" << out;
        EXPECT_TRUE(err.empty()) << err;
        EXPECT_EQ(run(tool, "--version"), 0) << tool;
        EXPECT_EQ(out.rfind(std::string(tool) + " 0.", 0), 0u) << tool << "\n" << out;
    }
    EXPECT_EQ(run("instrument_sim", "--version"), 0);
    EXPECT_EQ(out.rfind("instrument_sim 0.", 0), 0u) << out;

    const std::string built = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay";
    // The relative output name lands in the work folder, because run() changes there first.
    EXPECT_EQ(run("laytool", "dump --output=dump.txt '" + built + "'"), 0) << err;
    EXPECT_NE(readAll(dir / "work" / "dump.txt").find("English"), std::string::npos);
    // This needs a umask that leaves others the read bit, such as 022.
    EXPECT_EQ(fs::status(dir / "work" / "dump.txt").permissions() & fs::perms::others_read, fs::perms::others_read)
        << "an ordinary file, not a private temporary one";
}

// The root's layout (scripts/run) gives a new root the data flash of a new
// instrument and never replaces an instrument's own (its serial number, its
// factory copy), nor a scene the user edited.
TEST_F(ToolPrograms, LayoutLaysANewInstrumentsDataFlashAndKeepsAnInstrumentsOwn)
{
    // Not created here: the script has to make the root itself on its first run.
    const fs::path root = dir / "root";
    const std::string layout = "'" + SOURCE + "/scripts/lib/layout-root' '" + BIN + "' '" + root.string() + "'";
    ASSERT_EQ(std::system(layout.c_str()), 0);
    const std::string laid = readAll(root / "Windows" / "dataflash.bin");
    EXPECT_EQ(laid, readAll(fs::path(ORLA_RESOURCE_DIR) / "Windows" / "dataflash.bin"));
    // Guards the lines round it: two unreadable files would compare equal as empty strings, and
    // substr throws when its start lies past the end.
    ASSERT_GT(laid.size(), 0x82080u + 14u);
    // The explicit length keeps the closing NUL in the comparison: 13 characters and one zero byte
    // make 14.
    EXPECT_EQ(laid.substr(0x82080, 14), std::string("Total Station\0", 14));

    std::string own = laid;
    // Seven digits and a NUL replace exactly 8 bytes, so the size and all later offsets stay the
    // same.
    own.replace(0x82000, 8, std::string("0012345\0", 8));
    std::ofstream(root / "Windows" / "dataflash.bin", std::ios::binary | std::ios::trunc) << own;
    std::ofstream(root / "sim" / "scene.txt", std::ios::trunc) << "station 1 2 3 4\n";
    // The second run meets a root with changed files; both must come through byte for byte.
    ASSERT_EQ(std::system(layout.c_str()), 0);
    EXPECT_EQ(readAll(root / "Windows" / "dataflash.bin"), own);
    EXPECT_EQ(readAll(root / "sim" / "scene.txt"), "station 1 2 3 4\n");
    EXPECT_EQ(readAll(root / "Windows" / "SPLDEFAULT.conf"),
              readAll(fs::path(ORLA_RESOURCE_DIR) / "Windows" / "SPLDEFAULT.conf"))
        << "the rest is laid again";
}

TEST_F(ToolPrograms, PooltoolChecksEveryRowBeforeItWritesAnything)
{
    copyPoolTables();
    fs::create_directories(dir / "work" / "out");
    ASSERT_EQ(run("pooltool", "tables out"), 0) << err;
    ASSERT_EQ(leftInWork().size(), 8u) << "four tables, three pool files and the data flash";
    // Taken from a good run, as the reference that each failing run below must leave unchanged.
    const std::string before = readAll(dir / "work" / "out" / "CPLDEFAULT.conf");

    // A bad row in the last table leaves every output as it was.
    struct CaseT
    {
        const char* row;
        const char* says;
    };
    // C's strtod would accept nan, inf and 0x10, so these rows show that the tool's number syntax
    // is narrower. 1e999 is well formed but exceeds the largest double, about 1.8e308, and so gets
    // the range message instead.
    const CaseT cases[] = {
        {"12 3 0 RP nan not a number", "number default expected: \"nan\""},
        {"12 3 0 RP 1e999 too big", "number default out of range: \"1e999\""},
        {"12 3 0 RP inf infinite", "number default expected: \"inf\""},
        {"12 3 0 RP 0x10 hexadecimal", "number default expected: \"0x10\""},
        // "none" is no value for a number only, and only as the word.
        {"12 3 0 RP \"none\" quoted", "number default expected: \"none\""},
        {"12 3 0 RP None capital", "number default expected: \"None\""},
        {"13 0 0 RP none a text", "a text default must be quoted"},
    };
    // Both tables are restored for each case, so that only one bad row is present at a time and
    // the message belongs to it. They are removed first because copy_file does not overwrite by
    // default.
    for (const CaseT& c : cases) {
        fs::remove(dir / "work" / "tables" / "sysvalues.txt");
        fs::copy_file(SOURCE + "/resources/pools/sysvalues.txt", dir / "work" / "tables" / "sysvalues.txt");
        fs::remove(dir / "work" / "tables" / "status.txt");
        fs::copy_file(SOURCE + "/resources/pools/status.txt", dir / "work" / "tables" / "status.txt");
        // The status table changes too: its file must not be written either.
        appendRow("status.txt", "# changed");
        // A valid row with a new default: if the tool wrote its files table by table, the
        // comparison with "before" would show it.
        appendRow("status.txt", "299 1 1 RW a changed default");
        appendRow("sysvalues.txt", c.row);
        EXPECT_EQ(run("pooltool", "tables out"), 1) << c.row;
        // The message has to name the table with the bad row, not the status table that was
        // changed as well.
        EXPECT_NE(err.find("sysvalues.txt:"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.row << "\n" << err;
        EXPECT_EQ(readAll(dir / "work" / "out" / "CPLDEFAULT.conf"), before) << c.row;
        // Still the eight files of the good run, so no temporary file stays behind either.
        EXPECT_EQ(leftInWork().size(), 8u) << c.row;
    }
}
} // namespace

// A package is written whole or not at all, and dump refuses what it cannot
// read within the file's bytes.
TEST_F(ToolPrograms, FwtoolReplacesAPackageOnlyWhenTheNewOneIsComplete)
{
    std::ofstream(dir / "work" / "body.bin", std::ios::binary) << "0123456789";
    ASSERT_EQ(run("fwtool", "build -o p.fw --version 3.1.0.12 --object 700,EDM,1.0.0.0,1.1.2026,body.bin"), 0) << err;
    const std::string built = readAll(dir / "work" / "p.fw");
    // 67 bytes of package header, 49 of object header and the 10 bytes of body.bin: 126 in all.
    // The dump below reports the same two header lengths.
    ASSERT_EQ(built.size(), 67u + 49u + 10u);
    // The same output name with a missing body: the build fails, and the package already there
    // must keep its bytes.
    EXPECT_EQ(run("fwtool", "build -o p.fw --object 700,EDM,1.0.0.0,1.1.2026,gone.bin"), 1);
    EXPECT_EQ(readAll(dir / "work" / "p.fw"), built);
    std::vector<std::string> left = leftInWork();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"body.bin", "p.fw"})) << "no temporary file left";

    ASSERT_EQ(run("fwtool", "dump p.fw"), 0) << err;
    EXPECT_EQ(out.rfind("logical\nusHdrLength 67\nusObjType 383\nusVersionSub 1\nusVersionMain 3\n", 0), 0u) << out;
    EXPECT_NE(out.find("physical 1\nusHdrLength 49\nusObjType 700\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ulBuildInfo 12\n"), std::string::npos) << out;
    // 1 and 40 end inside the first header of 67 bytes; 87 leaves that one whole and ends 20 bytes
    // into the second header of 49.
    for (size_t cut : {size_t(1), size_t(40), size_t(67 + 20)}) {
        std::ofstream(dir / "work" / "cut.fw", std::ios::binary | std::ios::trunc) << built.substr(0, cut);
        EXPECT_EQ(run("fwtool", "dump cut.fw"), 1) << cut;
        // At cut 87 the first header is complete, yet nothing of it may be printed: dump has to
        // check the headers before it writes to stdout.
        EXPECT_TRUE(out.empty()) << cut;
        EXPECT_NE(err.find("cut.fw: header at "), std::string::npos) << cut << err;
    }
}
