#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

class GsiPrintfOutputHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Internal Memory"));
        fs::create_directories(m_root.host("Hard Disk"));
        FSMgrC::getInstance();
        helper = GsiPrintfOutputHelperC::Instance();
        ASSERT_NE(helper, nullptr);
    }
    void TearDown() override { GsiPrintfOutputHelperC::CleanUp(); }

    std::string read(const std::string& relative)
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) { return fs::exists(m_root.host(relative)); }

    TempRootC m_root;
    GsiPrintfOutputHelperC* helper = nullptr;
    const char eof[2] = {GsiPrintfOutputHelperC::END_OF_FILE, '\0'};
};

TEST_F(GsiPrintfOutputHelperTest, FreshInstanceAndWritingBeforeOpening)
{
    EXPECT_EQ(GsiPrintfOutputHelperC::Instance(), helper);
    EXPECT_EQ(helper->GetOutputDevice(), GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"");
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
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"\\Internal Memory\\default.xml");
    EXPECT_TRUE(helper->WriteToFile("<a>", true));
    // A caller's own CR LF is not doubled; a lone LF inside becomes CR LF.
    EXPECT_TRUE(helper->WriteToFile("21.322+12345678 \r\n", false));
    EXPECT_TRUE(helper->WriteToFile("x\ny", true));
    EXPECT_FALSE(helper->WriteToFile("", true));
    EXPECT_FALSE(helper->WriteToFile(nullptr, true));
    EXPECT_TRUE(helper->WriteToFile("tail", false));
    EXPECT_TRUE(helper->CloseFile());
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
    EXPECT_FALSE(helper->IsFileEnd("\x1a\x1a"));
    EXPECT_FALSE(helper->IsFileEnd(nullptr));
    EXPECT_TRUE(helper->WriteToFile("line", true));
    EXPECT_TRUE(helper->WriteToFile(eof, true));
    EXPECT_FALSE(helper->IsFileOpen());
    EXPECT_FALSE(helper->WriteToFile(eof, true));
    EXPECT_EQ(read("Hard Disk/job.gsi"), "line\r\n");
}

TEST_F(GsiPrintfOutputHelperTest, FileNamesAndRefusedPaths)
{
    std::u16string longName = u"\\Hard Disk\\" + std::u16string(300, u'a');
    EXPECT_TRUE(helper->SetFileName(longName.c_str()));
    EXPECT_EQ(std::u16string(helper->GetFileName()), longName.substr(0, 255));
    // A name that would leave the instrument's tree, or a missing folder.
    helper->SetFileName(u"\\..\\outside.gsi");
    EXPECT_FALSE(helper->OpenFile());
    EXPECT_FALSE(helper->IsFileOpen());
    helper->SetFileName(u"\\No Such Folder\\x.gsi");
    EXPECT_FALSE(helper->OpenFile());
    EXPECT_TRUE(helper->SetFileName(nullptr));
    EXPECT_EQ(std::u16string(helper->GetFileName()), u"");
}

TEST_F(GsiPrintfOutputHelperTest, DeletingTheCurrentFile)
{
    EXPECT_FALSE(helper->DeleteCurrFile()); // no name
    helper->SetFileName(u"\\Hard Disk\\abandoned.gsi");
    ASSERT_TRUE(helper->OpenFile());
    ASSERT_TRUE(helper->WriteToFile("partial", true));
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
    GsiPrintfOutputHelperC::CleanUp();
    GsiPrintfOutputHelperC::CleanUp(); // nothing to do
    EXPECT_EQ(read("Hard Disk/a.gsi"), "kept\r\n");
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
    GsiPrintfOutputHelperC& same = *helper;
    *helper = same;
    EXPECT_TRUE(helper->WriteToFile("still open", true));
    EXPECT_TRUE(helper->CloseFile());
    EXPECT_EQ(read("Hard Disk/self.gsi"), "still open\r\n");
}
} // namespace
