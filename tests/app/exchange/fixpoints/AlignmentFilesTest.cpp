// Road alignment files on real alignment jobs of a fresh root: the export
// of a horizontal and a vertical alignment as GSI lines into a file, the
// words read back, and the import into new alignment jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AlignmentRecords.h"
#include "FormatterFixture.h"
#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/alignment/ImportAlnObjC.h"
#include "app/storage/FSStorageC.h"
#include "platform/CoreTypes.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace alignmentfilestest
{
using alignmentrecords::ElementT;

class AlignmentFilesTest : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_EQ(devSetStatus(137, 0), 0);
    }
    // A horizontal alignment with every element type, points along x.
    static void storeHorizontal(const char* job, double startChainage, const std::vector<ElementT>& elements)
    {
        alignmentrecords::storeAlignment(job, 0, startChainage, elements);
    }
    // Header and elements written until 29 or 4; the file's lines.
    std::vector<std::string> exportFile(const char* job, short& last)
    {
        std::error_code ec;
        std::filesystem::remove(m_root.host("Internal Memory/road.aln"), ec);
        toFile(u"\\Internal Memory\\road.aln");
        {
            ExportAlnObjC exporter(job);
            EXPECT_TRUE(exporter.writeHeader());
            for (int i = 0; i < 30; ++i)
            {
                last = exporter.writeNextElement();
                if (last != ExportAlnObjC::ELEMENT_WRITTEN)
                    break;
            }
        }
        GsiPrintfOutputHelperC::CleanUp();
        const std::string bytes = fileBytes("Internal Memory/road.aln");
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size())
        {
            std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    // The elements of an alignment job in order.
    static std::vector<ElementT> readBack(const char* job, double& startChainage)
    {
        return alignmentrecords::elementsOf(job, startChainage);
    }
    // Lines through the import as the dialog passes them; the answers.
    static std::vector<int> importLines(const std::vector<std::string>& lines)
    {
        std::vector<int> answers;
        ImportAlnObjC importer;
        for (const std::string& line : lines)
        {
            if (!importer.scanLine((line + " ").c_str()))
            {
                answers.push_back(-1);
                continue;
            }
            answers.push_back(importer.processLine() ? 1 : 0);
            if (answers.back() == 0)
                break;
        }
        return answers;
    }
};

TEST_F(AlignmentFilesTest, EveryElementTypeRoundTrips)
{
    const std::vector<ElementT> elements = {
        {FS_ITEM_ALIGNMENT_LINE, 120.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 50.0, INVALID_DOUBLE, 200.0},
        {FS_ITEM_ALIGNMENT_CURVE, 80.0, 200.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 40.0, 250.0, INVALID_DOUBLE},
        {FS_ITEM_ALIGNMENT_SPIRAL, 30.0, 300.0, -150.0},
        {FS_ITEM_ALIGNMENT_SPIRAL, 30.0, 150.0, 600.0},
        {FS_ITEM_ALIGNMENT_PARABOLA, 60.0, 800.0, INVALID_DOUBLE},
    };
    storeHorizontal("ALN_MAIN", 1000.0, elements);
    short last = -1;
    const auto lines = exportFile("ALN_MAIN", last);
    EXPECT_EQ(last, ExportAlnObjC::ELEMENTS_DONE);
    ASSERT_EQ(lines.size(), elements.size() + 2);
    EXPECT_EQ(lines[0].substr(0, 2), "41");
    EXPECT_NE(lines[0].find("HZALIGNM"), std::string::npos) << lines[0];
    // The chainage in word 11: 1000, then 1120.
    EXPECT_EQ(lines[1].substr(0, 16), "11...0+01000000 ") << lines[1];
    EXPECT_EQ(lines[2].substr(0, 16), "11...0+01120000 ") << lines[2];
    EXPECT_NE(lines[1].find("STRAIGHT"), std::string::npos);
    // SPIRIN, L 50, R2 200: A = 100.
    EXPECT_NE(lines[2].find("SPIRIN"), std::string::npos);
    EXPECT_NE(lines[2].find("72...0+00100000"), std::string::npos) << lines[2];
    EXPECT_NE(lines.back().find("EOP"), std::string::npos);

    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    const auto answers = importLines(lines);
    EXPECT_EQ(answers, std::vector<int>(lines.size(), 1));
    double start = 0.0;
    const auto back = readBack("ALN_MAIN", start);
    EXPECT_NEAR(start, 1000.0, 1e-6);
    ASSERT_EQ(back.size(), elements.size() + 1);
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        EXPECT_EQ(back[i].type, elements[i].type) << i;
        EXPECT_NEAR(back[i].length, elements[i].length, 1e-3) << i;
        for (const auto& [got, want] : {std::pair{back[i].r1, elements[i].r1}, std::pair{back[i].r2, elements[i].r2}})
        {
            if (want < INVALID_DOUBLE)
                EXPECT_NEAR(got, want, 1e-3) << i;
            else
                EXPECT_EQ(got, INVALID_DOUBLE) << i;
        }
    }
    EXPECT_EQ(back.back().type, FS_ITEM_ALIGNMENT_END);
    // The same file again: the alignment exists.
    EXPECT_EQ(importLines(lines), (std::vector<int>{0}));
}

TEST_F(AlignmentFilesTest, SpiralsThatCannotBeWritten)
{
    storeHorizontal("ALN_FLAT", 0.0, {{FS_ITEM_ALIGNMENT_SPIRAL, 50.0, 200.0, 200.00005}});
    short last = -1;
    exportFile("ALN_FLAT", last);
    EXPECT_EQ(last, ExportAlnObjC::ELEMENT_ERROR);
    storeHorizontal("ALN_NONE", 0.0, {{FS_ITEM_ALIGNMENT_SPIRAL, 50.0, INVALID_DOUBLE, INVALID_DOUBLE}});
    exportFile("ALN_NONE", last);
    EXPECT_EQ(last, ExportAlnObjC::ELEMENT_ERROR);
}

TEST_F(AlignmentFilesTest, HeaderNamesAndTheLineLimit)
{
    // A name of 13 characters (GSI16 words).
    EXPECT_EQ(importLines({"*41....+000ABCDEFGHIJKLM 42....+00000000HZALIGNM 43....+00000000STACOORD "}),
              (std::vector<int>{0}));
    std::vector<std::string> lines = {"41....+000SHORT 42....+HZALIGNM 43....+STACOORD "};
    for (int i = 0; i < 210; ++i)
    {
        char line[128];
        std::snprintf(line, sizeof line, "11...0+%08d 71....+STRAIGHT 72....+00000NON 81...0+%08d 82...0+00001000 ",
                      i * 1000, 1000000 + i * 1000);
        lines.push_back(line);
    }
    std::vector<int> answers;
    {
        ImportAlnObjC importer;
        for (const std::string& line : lines)
        {
            ASSERT_TRUE(importer.scanLine(line.c_str())) << line;
            answers.push_back(importer.processLine() ? 1 : 0);
            if (answers.back() == 0)
                break;
        }
        EXPECT_TRUE(importer.isLimitReached());
        double start = 0.0;
        const auto back = readBack("ALN_SHORT", start);
        ASSERT_EQ(back.size(), 201u);
        EXPECT_EQ(back.back().type, FS_ITEM_ALIGNMENT_END);
    }
    EXPECT_EQ(answers.size(), 202u);
    // The failed import leaves no job behind.
    double start = 0.0;
    EXPECT_TRUE(readBack("ALN_SHORT", start).empty());
}

// The alignment job's file held by another program that lets go right after
// the import's look-up of an alignment of the file's name gave up: the
// import is refused at its header as for one that is there, and the job's
// rows stay (no second alignment of the name, nothing of the file). Let go,
// the same file is refused for the alignment it finds.
class AlignmentFilesHeld : public AlignmentFilesTest
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        AlignmentFilesTest::SetUp();
    }
    void TearDown() override
    {
        AlignmentFilesTest::TearDown();
        letgovfs::uninstall();
    }
};

TEST_F(AlignmentFilesHeld, AnAlignmentThatCannotBeLookedForRefusesTheImport)
{
    const std::string name = ISDatabaseC::makeFileName("ALN_SHORT", FS_CONTENT_ALIGNMENT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    storeHorizontal("ALN_SHORT", 0.0, {{FS_ITEM_ALIGNMENT_LINE, 100.0, 0.0, 0.0}});
    const std::vector<std::string> lines = {"41....+000SHORT 42....+HZALIGNM 43....+STACOORD ",
                                            "11...0+00000000 71....+STRAIGHT 72....+00000NON 81...0+01000000 "
                                            "82...0+02000000 ",
                                            "11...0+00050000 71....+00000EOP 72....+00000NON 81...0+01050000 "
                                            "82...0+02000000 "};
    const std::vector<std::string> before = sqliteRows(file);
    ASSERT_FALSE(before.empty());
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    const std::string folder = m_root.host("holder");
    std::filesystem::create_directories(folder);
    std::vector<int> answers;
    {
        LockHolderC holder(file, "exclusive", folder);
        ASSERT_TRUE(holder.holds()) << holder.answer();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        // The look-up reads the count and then the first row: let go after
        // both gave up (after the count alone, the row read finds it).
        letgovfs::arm(name, [&] { return connection.getBusyGiveUps() > giveUps + 1; }, [&] { holder.release(); });
        {
            ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            answers = importLines(lines);
        }
        letgovfs::disarm();
        holder.release();
        EXPECT_GT(connection.getBusyGiveUps(), giveUps + 1);
    }
    EXPECT_EQ(answers, (std::vector<int>{0}));
    EXPECT_FALSE(connection.isInTransaction());
    EXPECT_EQ(sqliteRows(file), before);

    // Let go: refused for the alignment that is there, as before.
    EXPECT_EQ(importLines(lines), (std::vector<int>{0}));
    EXPECT_EQ(sqliteRows(file), before);
    // Without it, the file is stored once.
    char job[FS_TEXT_CAPACITY] = "ALN_SHORT";
    ASSERT_TRUE(deleteAlignmentJob(job, sizeof job));
    EXPECT_EQ(importLines(lines), (std::vector<int>{1, 1, 1}));
    double start = 0.0;
    EXPECT_EQ(readBack("ALN_SHORT", start).size(), 2u);
}
} // namespace alignmentfilestest
