/*
 * Drives the built laytool binary through the shell and judges it from outside, by exit code,
 * error text and the files it writes. The fixture gives a test its own scratch directory, and
 * run() leaves the tool's error output in m_errors for the assertions that follow it. One test
 * dumps a built language file, compares the text with the formatted sources and builds the dump
 * again, expecting the same bytes. The other two hand broken sources to build and broken binaries
 * to dump, and expect a refusal by exit code and message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string LAYTOOL = std::string(ORLA_BINARY_DIR) + "/laytool";
const std::string SOURCES = std::string(ORLA_SOURCE_DIR) + "/resources/lang";
const std::string BUILT = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System";

std::string readAll(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, which the comparison of .lay files needs. A path
    // that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::string& bytes)
{
    // Opening truncates, so one test can write the same bad.txt or bad.lay again for case after
    // case.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class LaytoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name in the path keeps tests apart when they run as separate processes at the
        // same time.
        m_dir = fs::temp_directory_path() /
                ("laytool-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run killed before TearDown leaves its files behind, and an old out.lay would break the
        // check that a failed build writes none.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs laytool; answers its exit code (-1 when it did not exit normally),
    // with its error output in m_errors.
    int run(const std::string& args)
    {
        const fs::path err = m_dir / "stderr.txt";
        // The shell truncates stderr.txt on each call, so m_errors holds the messages of the
        // latest run alone.
        const std::string command = "'" + LAYTOOL + "' " + args + " 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        m_errors = readAll(err);
        // A tool killed by a signal shows up either here as -1 or, when the shell reports it, as
        // 128 plus the signal number. Neither equals the 0, 1 or 2 the tests expect, so a crash
        // fails them.
        if (status == -1 || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    // The built files lie under "Internal Memory", and without quotes the shell would split that
    // path in two. The path itself must hold no single quote.
    std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path m_dir;
    std::string m_errors;
};
} // namespace

TEST_F(LaytoolTest, DumpOfEachBuiltLanguageEqualsItsSources)
{
    for (const auto& [folder, name] : {std::pair{"english", "English"}, std::pair{"deutsch", "Deutsch"}}) {
        const fs::path lay = fs::path(BUILT) / ("Korvex_" + std::string(name) + ".lay");
        ASSERT_TRUE(fs::exists(lay)) << lay;
        ASSERT_EQ(run("format " + q(SOURCES + "/common") + " " + q(SOURCES + "/" + folder) + " -o " +
                      q(m_dir / "sources.txt")),
                  0)
            << m_errors;
        ASSERT_EQ(run("dump " + q(lay) + " -o " + q(m_dir / "dump.txt")), 0) << m_errors;
        const std::string dump = readAll(m_dir / "dump.txt");
        EXPECT_EQ(dump, readAll(m_dir / "sources.txt")) << name;
        // Two empty texts would also be equal, so the dump must name its language as well.
        EXPECT_NE(dump.find("language \"" + std::string(name) + "\""), std::string::npos);
        // The dump is a source itself: building it gives the same file.
        ASSERT_EQ(run("build -o " + q(m_dir / "again.lay") + " " + q(m_dir / "dump.txt")), 0) << m_errors;
        EXPECT_EQ(readAll(m_dir / "again.lay"), readAll(lay)) << name;
    }
}

TEST_F(LaytoolTest, MalformedSourcesNameFileLineAndReason)
{
    // A valid start that the bodies build on: text 1 and dialog 5 exist for the duplicate cases,
    // and the open page lets a widget come next.
    const std::string head = "language \"T\"\nfont 1 mono \"M\" face=mono px=10 cell=6x10 chars=32-40\n"
                             "font 1 colour \"C\" face=mono px=10 cell=6x10 chars=32-40\ntext 1 \"a\"\n"
                             "dialog 5\n  page\n"; // lines 1..6
    struct CaseT
    {
        std::string body; // line 7 on
        // Joined directly to "bad.txt", so it starts with the colon and line number. The level
        // with five entries is the second line of its body, hence :8:.
        std::string expected;
    } cases[] = {
        {"    Txt at=1,2\n", ":7: unknown statement or widget 'Txt'"},
        {"    Text at=1 text=1\n", ":7: at is <x>,<y>"},
        {"    Text at=-1,2 text=1\n", ":7: at is <x>,<y>"},
        {"    String at=0,0 text=1\n", ":7: String needs width="},
        {"    Text at=0,0 text=1 width=3\n", ":7: 'width' is not a field of Text"},
        {"    Button at=0,0 caption=40000\n", ":7: 'caption' needs a number from -1 to 32767"},
        {"    Text at=0,0 text=1 enter=256\n", ":7: 'enter' needs a number from 0 to 255"},
        {"text 1 \"again\"\n", ":7: text 1 is given twice (first at "},
        {"text 2 \"bad \\q\"\n", ":7: unknown escape \\q"},
        {"text 2 \"open\n", ":7: string without its closing quote"},
        {"text 2 \"\\uD83D\"\n", ":7: characters outside the 16-bit range"},
        {"level 1/2\n", ":7: a level line follows a Softkeys widget"},
        {"    Softkeys at=0,0\n      level 1/2 1/2 1/2 1/2 1/2\n", ":8: a softkey level holds at most 4 entries"},
        {"    Softkeys at=0,0\n", ":7: softkeys need at least one level line"},
        {"dialog 5\n", ":7: dialog 5 is given twice"},
        {"dialog 6\n", ":7: dialog 6 has no page"},
        {"font 10000 mono \"x\" face=mono px=10 cell=5x8 chars=32\n", ":7: font key 10000 is the built-in font's"},
        {"font 3 mono \"x\" face=mono px=10 cell=5x8 chars=32,40 dense\n", ":7: a dense font needs one unbroken range"},
        {"font 3 mono \"x\" face=comic px=10 cell=5x8 chars=32\n", ":7: unknown face 'comic'"},
        {"firmware \"1.2.3\"\n", ":7: firmware needs four numbers"},
        {"language \"Again\"\n", ":7: 'language' is given twice"},
    };
    for (const CaseT& c : cases) {
        writeAll(m_dir / "bad.txt", head + c.body);
        EXPECT_EQ(run("build -o " + q(m_dir / "out.lay") + " " + q(m_dir / "bad.txt")), 1) << c.body;
        EXPECT_NE(m_errors.find("bad.txt" + c.expected), std::string::npos) << c.body << "\n" << m_errors;
        // A refused build must leave no output. If one case did, the later cases would fail here
        // too, so look at the first failure.
        EXPECT_FALSE(fs::exists(m_dir / "out.lay"));
    }
    writeAll(m_dir / "empty.txt", "# nothing\n");
    EXPECT_EQ(run("build -o " + q(m_dir / "out.lay") + " " + q(m_dir / "empty.txt")), 1);
    EXPECT_NE(m_errors.find("no 'language' name"), std::string::npos);
    EXPECT_NE(m_errors.find("fonts for both"), std::string::npos);
}

TEST_F(LaytoolTest, DamagedLanguageFilesAreRefusedWithoutACrash)
{
    const std::string good = readAll(fs::path(BUILT) / "Korvex_English.lay");
    // Stops the test before the fixed offsets below are written into a file that is missing or too
    // short.
    ASSERT_GT(good.size(), 1000u);
    std::vector<std::string> damaged;
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{39}, std::size_t{41}, std::size_t{300},
                            good.size() / 2, good.size() - 1})
        damaged.push_back(good.substr(0, cut));
    std::string offsets = good;
    // Touches bytes 44, 52, 60, 68 and 76.
    for (std::size_t i = 44; i < 44 + 8 * 5; i += 8)
        offsets[i] = '\x7F'; // entry offsets of the root far outside the data
    damaged.push_back(offsets);
    std::string sizes = good;
    sizes[26] = '\x7F'; // data size past the end of the file
    damaged.push_back(sizes);
    // In a failure message, 0 to 6 are the shortened files, 7 has the changed offsets and 8 the
    // changed size.
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        writeAll(m_dir / "bad.lay", damaged[i]);
        EXPECT_EQ(run("dump " + q(m_dir / "bad.lay")), 1) << i;
        EXPECT_NE(m_errors.find("bad.lay: "), std::string::npos) << i << " " << m_errors;
    }
    EXPECT_EQ(run("dump " + q(m_dir / "missing.lay")), 1);
    // An unknown command answers 2, which tells wrong usage from the 1 for bad input.
    EXPECT_EQ(run("frobnicate x"), 2);
}
