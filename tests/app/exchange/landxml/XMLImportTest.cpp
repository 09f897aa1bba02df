// The LandXML point reader on a real fixed-point job of a fresh root: chunks
// handed in as the import dialog and the serial line hand them, the units,
// names, numbers, the conflict modes through the shared resolver and the
// chunk that waits for the operator's answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/landxml/XMLImportSerial.h"
#include "app/storage/FSFixedPointIteratorC.h"

namespace landxmltest
{
const char* const PTS = "PTS";

class XMLImportTest : public LandXmlFixture
{
protected:
    void SetUp() override
    {
        LandXmlFixture::SetUp();
        makeJob(PTS, FS_CONTENT_FIXPOINT);
    }
    static void storeFixed(const char* id, double n = 1.0)
    {
        FSFixedPointC point;
        point.setJobName(PTS);
        point.setPointId(id);
        point.setNorthing(n);
        point.setEasting(2.0);
        ASSERT_TRUE(point.store()) << id;
    }
    static std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        FSFixedPointIteratorC it;
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!it.open(PTS) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            std::string id;
            FSStorageC::getInstance()->getTextId(ref, id);
            out.push_back(id);
        } while (!it.isLast() && it.next());
        return out;
    }
    static std::string pointTag(const std::string& name, const std::string& numbers)
    {
        return "<CgPoint name=\"" + name + "\">" + numbers + "</CgPoint>";
    }
    // Chunks handed to one reader in mode 0; the results in order.
    std::vector<std::int32_t> feed(const std::vector<std::string>& chunks, std::int32_t mode = IMPORT_NO_CHECK)
    {
        std::vector<std::int32_t> results;
        for (const std::string& chunk : chunks)
            results.push_back(m_reader.importLine(chunk.c_str(), m_count, mode, m_conflict));
        return results;
    }

    XMLImportSerial m_reader{PTS};
    std::int32_t m_count = 0;
    char m_conflict[17] = {};
};

TEST_F(XMLImportTest, AFirstChunkIsTakenOnlyFromItsFirstTag)
{
    struct CaseT
    {
        const char* what;
        std::string chunk;
        std::int32_t result;
    } const cases[] = {
        {"only a line end", "\n", 2},
        {"text before the tag", "x<LandXML>", 2},
        {"mark and text", "\xEF\xBB\xBFname", 2},
        {"blanks and tabs", " \t \t", 0},
        {"empty", "", 0},
        {"mark, blanks, a tag", "\xEF\xBB\xBF \t<?xml version=\"1.0\"?>", 0},
        {"a tag without '>' and the next", "<LandXML <Units", 26},
        {"one chunk past the pending text", "<" + std::string(4100, 'a'), 26},
    };
    for (const CaseT& c : cases)
    {
        XMLImportSerial reader(PTS);
        std::int32_t count = 0;
        std::int32_t mode = 0;
        EXPECT_EQ(reader.importLine(c.chunk.c_str(), count, mode, nullptr), c.result) << c.what;
        // A chunk not taken leaves the reader as it was: a good first tag
        // after it is taken.
        if (c.result == 2)
            EXPECT_EQ(reader.importLine("<LandXML>", count, mode, nullptr), 0) << c.what;
    }
    EXPECT_TRUE(ids().empty());
}

TEST_F(XMLImportTest, APointLineIsStoredDuringItsCallWithCodeAndMetres)
{
    EXPECT_EQ(feed({"<CgPoints>", "<CgPoint name=\"7\" desc=\"FENCE\">100.0 200.0 5.0</CgPoint>"}),
              (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(m_count, 1);
    auto p = loadFixedPoint("7", PTS);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getCode(), "FENCE");
    EXPECT_DOUBLE_EQ(p->getNorthing(), 100.0);
    EXPECT_DOUBLE_EQ(p->getEasting(), 200.0);
    EXPECT_DOUBLE_EQ(p->getHeight(), 5.0);
    // A blank-and-tab line in between changes nothing.
    EXPECT_EQ(feed({" \t "}), std::vector<std::int32_t>{0});
    EXPECT_EQ(ids().size(), 1u);
}

TEST_F(XMLImportTest, UnitsNumbersAndNamesAsTheyStand)
{
    struct CaseT
    {
        const char* what;
        std::string before;
        std::string name;
        std::string numbers;
        const char* id;  // null: dropped
        double n, e, h;  // h INVALID_DOUBLE: no height
    } const cases[] = {
        {"metres", "", "M1", "1.5 2.5 3.5", "M1", 1.5, 2.5, 3.5},
        {"feet", "<Metric linearUnit=\"foot\"/>", "F1", "100 200 10", "F1", 30.48, 60.96, 3.048},
        {"survey feet: the instrument's foot", "<Imperial linearUnit=\"USSurveyFoot\">", "U1", "100 200",
         "U1", 30.48, 60.96, INVALID_DOUBLE},
        {"inch leaves feet", "<Imperial linearUnit=\"foot\"></Imperial><Imperial linearUnit=\"inch\">", "I1",
         "10 20 1", "I1", 3.048, 6.096, 0.3048},
        {"two numbers", "", "T2", "10 20", "T2", 10.0, 20.0, INVALID_DOUBLE},
        {"one number", "", "T1", "10", nullptr, 0, 0, 0},
        {"none", "", "T0", "", nullptr, 0, 0, 0},
        {"a name cut at '@'", "", "12@3", "1 2 3", "12", 1, 2, 3},
        // The own export's names: the stored id in oID, the name that id or,
        // for a repeated id, the id, '@' and the record's key.
        {"an id with '@' as its own name", "", "N@7\" oID=\"N@7", "1 2 3", "N@7", 1, 2, 3},
        {"an id with '@', repeated", "", "N@7@1024\" oID=\"N@7", "1 2 3", "N@7", 1, 2, 3},
        {"a repeated id", "", "P5@88\" oID=\"P5", "1 2 3", "P5", 1, 2, 3},
        {"entities in both", "", "A&amp;@1\" oID=\"A&amp;@1", "1 2 3", "A&@1", 1, 2, 3},
        {"an oID of another meaning", "", "K@9\" oID=\"4711", "1 2 3", "K", 1, 2, 3},
        {"an oID the name only begins with", "", "N@7x\" oID=\"N@7", "1 2 3", "N", 1, 2, 3},
        {"a name only '@' follows", "", "N@7@\" oID=\"N@7", "1 2 3", "N", 1, 2, 3},
        {"an empty oID", "", "N@7\" oID=\"", "1 2 3", "N", 1, 2, 3},
        {"entities", "", "A&amp;B&lt;&quot;&x;", "1 2 3", "A&B<\"&x;", 1, 2, 3},
        {"an entity made is not read again", "", "&amp;lt;", "1 2", "&lt;", 1, 2, INVALID_DOUBLE},
        {"20 characters keep 16", "", "ABCDEFGHIJKLMNOPQRST", "1 2", "ABCDEFGHIJKLMNOP", 1, 2, INVALID_DOUBLE},
        {"UTF-8 folded to Latin-1", "", "M\xC3\xBC\xC2\xB0", "1 2", "M\xFC\xB0", 1, 2, INVALID_DOUBLE},
        {"a token no number reads 0", "", "Z0", "x 2 3", "Z0", 0, 2, 3},
    };
    for (const CaseT& c : cases)
    {
        XMLImportSerial reader(PTS);
        std::int32_t count = 0;
        std::int32_t mode = 0;
        const std::string text = "<LandXML>" + c.before + pointTag(c.name, c.numbers);
        EXPECT_EQ(reader.importLine(text.c_str(), count, mode, nullptr), 0) << c.what;
        EXPECT_EQ(count, c.id != nullptr ? 1 : 0) << c.what;
        if (c.id == nullptr)
            continue;
        auto p = loadFixedPoint(c.id, PTS);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_NEAR(p->getNorthing(), c.n, 1e-9) << c.what;
        EXPECT_NEAR(p->getEasting(), c.e, 1e-9) << c.what;
        if (c.h == INVALID_DOUBLE)
            EXPECT_FALSE(isValidDouble(p->getHeight())) << c.what;
        else
            EXPECT_NEAR(p->getHeight(), c.h, 1e-9) << c.what;
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_FIXPOINT);
        makeJob(PTS, FS_CONTENT_FIXPOINT);
    }
}

TEST_F(XMLImportTest, OtherProgramsLayoutReadsAsOneLine)
{
    // Coordinates on the next line, tabs, two blanks and a line end between
    // attributes, a tag over two lines: all read (the chunks come without
    // their line ends, as fgets-and-cut gives them).
    EXPECT_EQ(feed({"<LandXML>", "\t<CgPoints>", "\t\t<CgPoint  desc=\"KERB\"", "\t\t\tname=\"P9\">",
                    "\t\t\t10.25\t20.5", "\t\t\t3.75", "\t\t</CgPoint>", "</CgPoints>"}),
              (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    auto p = loadFixedPoint("P9", PTS);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->getCode(), "KERB");
    EXPECT_DOUBLE_EQ(p->getNorthing(), 10.25);
    EXPECT_DOUBLE_EQ(p->getEasting(), 20.5);
    EXPECT_DOUBLE_EQ(p->getHeight(), 3.75);
    EXPECT_EQ(m_count, 1);
    // Two blanks between attributes on one line.
    EXPECT_EQ(feed({"<CgPoint name=\"D2\"  desc=\"TWO\">1 2</CgPoint>"}), std::vector<std::int32_t>{0});
    ASSERT_NE(loadFixedPoint("D2", PTS), nullptr);
    EXPECT_STREQ(loadFixedPoint("D2", PTS)->getCode(), "TWO");
    EXPECT_EQ(m_count, 2);
    EXPECT_EQ(m_reader.endOfInput(), 26) << "the document is not closed";
    EXPECT_EQ(feed({"</LandXML>"}), std::vector<std::int32_t>{0});
    EXPECT_EQ(m_reader.endOfInput(), 0);
}

TEST_F(XMLImportTest, NewIdsRunToElevenAndKeepSixteenCharacters)
{
    storeFixed("P1");
    std::int32_t mode = IMPORT_RENAME_ALL;
    EXPECT_EQ(feed({"<LandXML>", pointTag("P1", "5 6")}, mode), (std::vector<std::int32_t>{0, 0}));
    EXPECT_NE(loadFixedPoint("P1_1", PTS), nullptr);
    for (int n = 2; n <= 10; ++n)
        storeFixed(("P1_" + std::to_string(n)).c_str());
    EXPECT_EQ(feed({pointTag("P1", "5 6")}, mode), std::vector<std::int32_t>{0});
    EXPECT_NE(loadFixedPoint("P1_11", PTS), nullptr);
    EXPECT_EQ(feed({pointTag("P1", "5 6")}, mode), std::vector<std::int32_t>{2});
    // The reader stopped at that point: it stays pending, nothing more.
    EXPECT_EQ(ids().size(), 12u);

    XMLImportSerial reader(PTS);
    storeFixed("ABCDEFGHIJKLMNOP");
    std::int32_t once = IMPORT_RENAME_ONE;
    std::int32_t count = 0;
    const std::string text = "<X>" + pointTag("ABCDEFGHIJKLMNOP", "1 2");
    EXPECT_EQ(reader.importLine(text.c_str(), count, once, nullptr), 0);
    EXPECT_EQ(once, IMPORT_ASK);
    EXPECT_NE(loadFixedPoint("CDEFGHIJKLMNOP_1", PTS), nullptr);
}

TEST_F(XMLImportTest, OneTimeModesFallBackToAsking)
{
    storeFixed("A", 1.0);
    storeFixed("B", 1.0);
    std::int32_t mode = IMPORT_OVERWRITE_ONE;
    EXPECT_EQ(feed({"<L>", pointTag("A", "9 9")}, mode), (std::vector<std::int32_t>{0, 0}));
    EXPECT_DOUBLE_EQ(loadFixedPoint("A", PTS)->getNorthing(), 9.0);
    std::int32_t skip = IMPORT_SKIP_ONE;
    EXPECT_EQ(m_reader.importLine(pointTag("B", "8 8").c_str(), m_count, skip, nullptr), 20);
    EXPECT_EQ(skip, IMPORT_ASK);
    EXPECT_DOUBLE_EQ(loadFixedPoint("B", PTS)->getNorthing(), 1.0);
    EXPECT_EQ(ids().size(), 2u);
    EXPECT_EQ(m_count, 1);
}

TEST_F(XMLImportTest, AConflictInAChunkOfThreeStopsThereAndResumesOnce)
{
    storeFixed("Q2", 1.0);
    std::int32_t mode = IMPORT_ASK;
    const std::string chunk = pointTag("Q1", "1 1") + pointTag("Q2", "2 2") + pointTag("Q3", "3 3");
    EXPECT_EQ(m_reader.importLine("<LandXML>", m_count, mode, m_conflict), 0);
    EXPECT_EQ(m_reader.importLine(chunk.c_str(), m_count, mode, m_conflict), 24);
    EXPECT_STREQ(m_conflict, "Q2");
    EXPECT_EQ(m_count, 1);
    // Asked again with the same answer, again 24, nothing stored twice.
    EXPECT_EQ(m_reader.importLine(chunk.c_str(), m_count, mode, m_conflict), 24);
    mode = IMPORT_OVERWRITE_ONE;
    EXPECT_EQ(m_reader.importLine(chunk.c_str(), m_count, mode, m_conflict), 0);
    EXPECT_EQ(mode, IMPORT_ASK);
    EXPECT_EQ(m_count, 3);
    EXPECT_EQ(ids(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
    EXPECT_DOUBLE_EQ(loadFixedPoint("Q2", PTS)->getNorthing(), 2.0);
    // The next chunk is taken as usual.
    EXPECT_EQ(m_reader.importLine(pointTag("Q4", "4 4").c_str(), m_count, mode, m_conflict), 0);
    EXPECT_EQ(m_count, 4);
}

TEST_F(XMLImportTest, ThePendingTextIsBounded)
{
    EXPECT_EQ(feed({"<LandXML>", "<CgPoint name=\"L\">"}), (std::vector<std::int32_t>{0, 0}));
    const std::string filler(4080, '1');
    EXPECT_EQ(feed({filler}), std::vector<std::int32_t>{2});
    // Not taken: the point still reads once its numbers come.
    EXPECT_EQ(feed({"5 6</CgPoint>"}), std::vector<std::int32_t>{0});
    EXPECT_NE(loadFixedPoint("L", PTS), nullptr);
}
TEST_F(XMLImportTest, AFullJobMemoryFailsTheStore)
{
    storeFixed("F1");
    FSStorageC::getInstance()->setMemoryFull(true);
    std::int32_t mode = IMPORT_ASK;
    EXPECT_EQ(feed({"<LandXML>", pointTag("F2", "1 2")}, mode), (std::vector<std::int32_t>{0, 3}));
    std::int32_t overwrite = IMPORT_OVERWRITE_ALL;
    EXPECT_EQ(m_reader.importLine(pointTag("F3", "1 2").c_str(), m_count, overwrite, nullptr), 3);
    EXPECT_EQ(m_reader.importLine(pointTag("F1", "1 2").c_str(), m_count, overwrite, nullptr), 4);
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(m_count, 0);
}
} // namespace landxmltest
