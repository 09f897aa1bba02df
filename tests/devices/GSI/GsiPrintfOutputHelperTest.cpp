/*
 * Checks the printf output helper on real files below a temporary root: opening, text-mode
 * writing, closing, deleting and failing. The helper is a singleton that keeps its file name,
 * output device and open file between calls, so the fixture fetches it before a test and cleans it
 * up afterwards. A test sets a name, opens, writes and closes, then reads the host file back as
 * raw bytes. Written text is collected first, so the file's content is compared after a close, a
 * flush or a clean-up has sent it out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "support/FileSizeLimitC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

class GsiPrintfOutputHelperTest : public ::testing::Test
{
protected:
    // The two folders must exist before a file is opened in them, because opening in a missing
    // folder fails. The file manager is called for its effect alone; its result is dropped.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Internal Memory"));
        fs::create_directories(m_root.host("Hard Disk"));
        FSMgrC::getInstance();
        helper = GsiPrintfOutputHelperC::Instance();
        ASSERT_NE(helper, nullptr);
    }
    // Puts the shared instance back to its defaults, so that a name or an open file of one test
    // does not reach the next.
    void TearDown() override { GsiPrintfOutputHelperC::CleanUp(); }

    // Binary mode keeps CR and LF apart in the comparison. A missing file also reads as an empty
    // string, so existence is checked with exists().
    std::string read(const std::string& relative)
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) { return fs::exists(m_root.host(relative)); }

    TempRootC m_root;
    GsiPrintfOutputHelperC* helper = nullptr;
    // The end-of-file mark as a terminated string of one character, the form in which WriteToFile
    // takes it.
    const char eof[2] = {GsiPrintfOutputHelperC::END_OF_FILE, '\0'};
};

TEST_F(GsiPrintfOutputHelperTest, FreshInstanceAndWritingBeforeOpening)
{
    EXPECT_EQ(GsiPrintfOutputHelperC::Instance(), helper);
    EXPECT_EQ(helper->GetOutputDevice(), GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"");
    // A write without an open file answers false and does not open the default file on its own,
    // which the next check confirms on disk.
    EXPECT_FALSE(helper->WriteToFile("line", true));
    EXPECT_FALSE(exists("Internal Memory/default.xml"));
    EXPECT_FALSE(helper->CloseFile());
    helper->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    EXPECT_EQ(helper->GetOutputDevice(), GsiPrintfOutputHelperC::OUTPUT_FILE);
}

TEST_F(GsiPrintfOutputHelperTest, DefaultFileInTextModeWithCrLfLineEnds)
{
    ASSERT_TRUE(helper->OpenFile());
    EXPECT_TRUE(helper->IsFileOpen());
    // With no name set, opening chooses the default path and GetFileName reports it from then on.
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"\\Internal Memory\\default.xml");
    EXPECT_TRUE(helper->WriteToFile("<a>", true));
    // A caller's own CR LF is not doubled; a lone LF inside becomes CR LF.
    EXPECT_TRUE(helper->WriteToFile("21.322+12345678 \r\n", false));
    EXPECT_TRUE(helper->WriteToFile("x\ny", true));
    // Empty and null text are refused even when a line end is asked for. The refusal does not harm
    // the open file: the next write succeeds and no stray line end appears.
    EXPECT_FALSE(helper->WriteToFile("", true));
    EXPECT_FALSE(helper->WriteToFile(nullptr, true));
    EXPECT_TRUE(helper->WriteToFile("tail", false));
    EXPECT_TRUE(helper->CloseFile());
    // The second close finds nothing open and answers false.
    EXPECT_FALSE(helper->CloseFile());
    EXPECT_EQ(read("Internal Memory/default.xml"), "<a>\r\n21.322+12345678 \r\nx\r\ny\r\ntail");

    // Opening again empties the file.
    ASSERT_TRUE(helper->OpenFile());
    EXPECT_TRUE(helper->CloseFile());
    EXPECT_EQ(read("Internal Memory/default.xml"), "");
}

TEST_F(GsiPrintfOutputHelperTest, EndOfFileTextClosesTheFile)
{
    helper->SetFileName(u"\\Hard Disk\\job.gsi");
    ASSERT_TRUE(helper->OpenFile());
    EXPECT_TRUE(helper->IsFileEnd(eof));
    // The mark counts only as the whole text: two such characters in a row are not an end of file.
    EXPECT_FALSE(helper->IsFileEnd("\x1a\x1a"));
    EXPECT_FALSE(helper->IsFileEnd(nullptr));
    EXPECT_TRUE(helper->WriteToFile("line", true));
    // The mark closes the file and is not stored. The line end asked for is dropped as well, so
    // the file ends after "line" and its CR LF.
    EXPECT_TRUE(helper->WriteToFile(eof, true));
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_FALSE(helper->WriteToFile(eof, true));
    EXPECT_EQ(read("Hard Disk/job.gsi"), "line\r\n");
}

TEST_F(GsiPrintfOutputHelperTest, FileNamesAndRefusedPaths)
{
    // The prefix has 11 characters, so the name has 311. The helper keeps 255 of them, the prefix
    // and 244 letters, and still answers true.
    std::u16string longName = u"\\Hard Disk\\" + std::u16string(300, u'a');
    EXPECT_TRUE(helper->SetFileName(longName.c_str()));
    EXPECT_EQ(std::u16string(helper->GetFileName()), longName.substr(0, 255));
    // A name that would leave the instrument's tree, or a missing folder.
    helper->SetFileName(u"\\..\\outside.gsi");
    EXPECT_FALSE(helper->OpenFile());
    EXPECT_FALSE(helper->IsFileOpen());
    helper->SetFileName(u"\\No Such Folder\\x.gsi");
    EXPECT_FALSE(helper->OpenFile());
    // Null is accepted and clears the name.
    EXPECT_TRUE(helper->SetFileName(nullptr));
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"");
}

TEST_F(GsiPrintfOutputHelperTest, DeletingTheCurrentFile)
{
    EXPECT_FALSE(helper->DeleteCurrFile()); // no name
    helper->SetFileName(u"\\Hard Disk\\abandoned.gsi");
    ASSERT_TRUE(helper->OpenFile());
    ASSERT_TRUE(helper->WriteToFile("partial", true));
    // Deleting works on a file that is still open: it is closed first and the text written so far
    // goes with it.
    EXPECT_TRUE(helper->DeleteCurrFile());
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_FALSE(exists("Hard Disk/abandoned.gsi"));
    EXPECT_FALSE(helper->DeleteCurrFile()); // already gone
}

TEST_F(GsiPrintfOutputHelperTest, CleanUpClosesAndAFreshInstanceFollows)
{
    helper->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    helper->SetFileName(u"\\Hard Disk\\a.gsi");
    ASSERT_TRUE(helper->OpenFile());
    ASSERT_TRUE(helper->WriteToFile("kept", true));
    // Nothing was closed or flushed by hand here, so "kept" reaches the disk through CleanUp
    // itself.
    GsiPrintfOutputHelperC::CleanUp();
    GsiPrintfOutputHelperC::CleanUp(); // nothing to do
    EXPECT_EQ(read("Hard Disk/a.gsi"), "kept\r\n");
    // The pointer from before CleanUp must not be used any more, so the instance is fetched again.
    // It starts with the serial device, no file and no name.
    helper = GsiPrintfOutputHelperC::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetOutputDevice(), GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"");
}

TEST_F(GsiPrintfOutputHelperTest, SelfAssignmentKeepsTheFile)
{
    helper->SetFileName(u"\\Hard Disk\\self.gsi");
    ASSERT_TRUE(helper->OpenFile());
    // Both sides of the assignment are the same object. An assignment that first closed its own
    // file would lose the open file, and the write below would fail.
    GsiPrintfOutputHelperC& same = *helper;
    *helper = same;
    EXPECT_TRUE(helper->WriteToFile("still open", true));
    EXPECT_TRUE(helper->CloseFile());
    EXPECT_EQ(read("Hard Disk/self.gsi"), "still open\r\n");
}

// Written text is collected and goes out in large writes: the bytes stay
// exactly those of the text mode across the writes, also a CR at the end of
// one write before the LF that starts the next; a flush puts everything
// written so far into the open file.
TEST_F(GsiPrintfOutputHelperTest, CollectedTextReachesTheFileUnchanged)
{
    helper->SetFileName(u"\\Hard Disk\\big.xml");
    ASSERT_TRUE(helper->OpenFile());
    std::string expected;
    // The 4000 records come to 165890 bytes with their line ends, which is enough to force several
    // large writes before the close.
    for (int i = 0; i < 4000; ++i)
    {
        const std::string id = "<CgPoint name=\"P" + std::to_string(i) + "\">1.0 2.0</CgPoint>";
        // Four ways to end a line: by the flag, by CR and LF in two separate calls, by lone LFs,
        // and by the caller's own CR LF. The second must not turn into CR CR LF although the
        // helper sees the LF without its CR.
        switch (i % 4)
        {
        case 0:
            ASSERT_TRUE(helper->WriteToFile(id.c_str(), true));
            break;
        case 1:
            ASSERT_TRUE(helper->WriteToFile((id + "\r").c_str(), false));
            ASSERT_TRUE(helper->WriteToFile("\n", false));
            break;
        case 2:
            ASSERT_TRUE(helper->WriteToFile((id + "\na\n").c_str(), false));
            break;
        default:
            ASSERT_TRUE(helper->WriteToFile((id + "\r\n").c_str(), false));
            break;
        }
        expected += id + (i % 4 == 2 ? "\r\na\r\n" : "\r\n");
        // Eleven short records are far less than one large write, so the flush is what brings them
        // to the disk here.
        if (i == 10)
        {
            EXPECT_TRUE(helper->FlushFile());
            EXPECT_EQ(read("Hard Disk/big.xml"), expected) << "flushed while open";
        }
    }
    EXPECT_GT(expected.size(), 150000u) << "more than two pieces";
    EXPECT_TRUE(helper->CloseFile());
    EXPECT_FALSE(helper->FlushFile()) << "no open file";
    EXPECT_EQ(read("Hard Disk/big.xml"), expected);
}

// A medium that fills up: the failure shows at the write that sends the
// collected bytes, or at the flush or close when they are still collected;
// from then on every write, flush and close of that file answers false.
TEST_F(GsiPrintfOutputHelperTest, AFullMediumFailsTheWriteTheFlushAndTheClose)
{
    // Each line takes 102 bytes with its CR LF. Twenty lines make 2040 bytes, over the limit of
    // 1000 but still collected, so their writes succeed; 2000 lines make 204000 bytes and must
    // fail on the way.
    const std::string line(100, 'x');
    struct CaseT
    {
        const char* name;
        int lines; // written before the end
        bool viaEndOfFile;
    };
    const CaseT cases[] = {
        {"failing at the close", 20, false},
        {"failing at the end-of-file text", 20, true},
        {"failing at a write", 2000, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        helper->SetFileName(u"\\Hard Disk\\full.gsi");
        ASSERT_TRUE(helper->OpenFile());
        bool failedWrite = false;
        {
            // The limit holds inside this block, so the close or the end-of-file text has to
            // happen before the block ends to meet the full medium.
            FileSizeLimitC disk(1000);
            for (int i = 0; i < c.lines && !failedWrite; ++i)
                failedWrite = !helper->WriteToFile(line.c_str(), true);
            EXPECT_EQ(failedWrite, c.lines == 2000);
            if (failedWrite)
            {
                // The failure sticks: a short text that would merely be collected is refused too.
                EXPECT_FALSE(helper->WriteToFile("more", true));
                EXPECT_FALSE(helper->FlushFile());
            }
            EXPECT_FALSE(c.viaEndOfFile ? helper->WriteToFile(eof, false) : helper->CloseFile());
        }
        // A close that fails still lets go of the file, so the next round can open the same name
        // again.
        EXPECT_FALSE(helper->IsFileOpen());
        EXPECT_LE(read("Hard Disk/full.gsi").size(), 1000u);
    }
    // Room again: a new file is written whole.
    helper->SetFileName(u"\\Hard Disk\\full.gsi");
    ASSERT_TRUE(helper->OpenFile());
    EXPECT_TRUE(helper->WriteToFile(line.c_str(), true));
    EXPECT_TRUE(helper->CloseFile());
    EXPECT_EQ(read("Hard Disk/full.gsi"), line + "\r\n");
}
} // namespace
