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
        // A tag the reader does not read is passed over however long it
        // is: only the end of the input finds it open.
        {"one tag past the pending text", "<" + std::string(4100, 'a'), 0},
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
        if (c.result == 0 && c.chunk.find('<') != std::string::npos)
            EXPECT_EQ(reader.endOfInput(), 26) << c.what;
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
        {"character references", "", "&#65;1&#x42;&#xe4;", "1 2", "A1B\xE4", 1, 2, INVALID_DOUBLE},
        {"a reference to no character stays", "", "&#0;&#x110000;&#;", "1 2", "&#0;&#x110000;&#", 1, 2,
         INVALID_DOUBLE},
        // A value that is no number, or one a job cannot hold: the point is
        // refused (and counted), never stored with a value made up.
        {"a word for the northing", "", "Z0", "abc 2 3", nullptr, 0, 0, 0},
        {"a number with a word after it", "", "Z1", "1.5m 2 3", nullptr, 0, 0, 0},
        {"a word for the height", "", "Z2", "1 2 high", nullptr, 0, 0, 0},
        {"not finite", "", "Z3", "nan 2 3", nullptr, 0, 0, 0},
        {"past the coordinate fields", "", "Z4", "1e9 2 3", nullptr, 0, 0, 0},
        {"a word after three numbers is not read", "", "Z5", "1 2 3 x", "Z5", 1, 2, 3},
    };
    for (const CaseT& c : cases)
    {
        XMLImportSerial reader(PTS);
        std::int32_t count = 0;
        std::int32_t mode = 0;
        const std::string text = "<LandXML>" + c.before + pointTag(c.name, c.numbers);
        EXPECT_EQ(reader.importLine(text.c_str(), count, mode, nullptr), 0) << c.what;
        EXPECT_EQ(count, c.id != nullptr ? 1 : 0) << c.what;
        EXPECT_EQ(reader.refusedCount(), c.id != nullptr ? 0 : 1) << c.what;
        if (c.id == nullptr)
        {
            EXPECT_EQ(reader.firstRefusedLine(), 1) << c.what;
            EXPECT_TRUE(ids().empty()) << c.what;
            continue;
        }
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

TEST_F(XMLImportTest, OnlyWhatTheReaderKeepsIsBounded)
{
    // The text of an element the reader does not read (another program's
    // point list), and a long attribute of a tag it passes over: not held.
    const std::string list = "<PntList3D>" + std::string(12000, '7') + "</PntList3D>";
    const std::string tag = "<Feature note=\"" + std::string(9000, 'n') + "\">";
    EXPECT_EQ(feed({"<LandXML>", list, tag, pointTag("K1", "1 2 3"), "</Feature></LandXML>"}),
              (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(ids(), std::vector<std::string>{"K1"});
    EXPECT_EQ(m_reader.endOfInput(), 0);
    // A number longer than any coordinate: its point is refused, the next read.
    EXPECT_EQ(feed({"<CgPoint name=\"L\">", std::string(4080, '1'), "5 6</CgPoint>", pointTag("M", "1 2")}),
              (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(loadFixedPoint("L", PTS), nullptr);
    EXPECT_NE(loadFixedPoint("M", PTS), nullptr);
    EXPECT_EQ(m_reader.refusedCount(), 1);
}

// The chunks of a file line longer than the dialog's buffer end anywhere:
// inside a number, a name, an attribute, a tag's name, a comment's mark, a
// UTF-8 character. Every cut of one line reads as the line does.
TEST_F(XMLImportTest, APieceEndsAnywhereAndTheTextGoesOn)
{
    const std::string line = "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"foot\"/></Units>"
                             "<!-- a <CgPoint name=\"X\">9 9</CgPoint> -->"
                             "<CgPoint name=\"P&#65;1\" desc=\"K&amp;\xC3\xA4\">340429.672693 12.5 -3</CgPoint>"
                             "<CgPoint name=\"Q\"><![CDATA[1 2]]>]]&gt;</CgPoint></LandXML>";
    for (std::size_t at = 1; at < line.size(); ++at)
    {
        XMLImportSerial reader(PTS);
        std::int32_t count = 0;
        // Each cut's point replaces the one before: what it stored is read
        // back below.
        std::int32_t mode = IMPORT_OVERWRITE_ALL;
        EXPECT_EQ(reader.importPart(line.substr(0, at).c_str(), count, mode, nullptr), 0) << at;
        EXPECT_EQ(reader.importPart(line.substr(at).c_str(), count, mode, nullptr), 0) << at;
        EXPECT_EQ(reader.endOfInput(), 0) << at;
        // Q's text "1 2]]>" holds no third number: refused.
        ASSERT_EQ(count, 1) << at;
        EXPECT_EQ(reader.refusedCount(), 1) << at;
        auto p = loadFixedPoint("PA1", PTS);
        ASSERT_NE(p, nullptr) << at;
        EXPECT_STREQ(p->getCode(), "K&\xE4") << at;
        EXPECT_DOUBLE_EQ(p->getNorthing(), 340429.672693 * 0.3048) << at;
        EXPECT_DOUBLE_EQ(p->getEasting(), 12.5 * 0.3048) << at;
        EXPECT_DOUBLE_EQ(p->getHeight(), -3 * 0.3048) << at;
        ASSERT_EQ(ids().size(), 1u) << at;
    }
}

// Comments, processing instructions and the document type are passed over
// as XML defines them: a '<' or '>' inside them is no tag, a DTD's entities
// are never expanded nor its external parts opened; a CDATA section is text.
TEST_F(XMLImportTest, MarkupThatIsNoTagIsPassedOver)
{
    const std::string doctype = "<!DOCTYPE LandXML SYSTEM \"file:///etc/passwd\" [\n"
                                " <!ENTITY ext SYSTEM \"file:///etc/hostname\">\n"
                                " <!ENTITY a \"&#38;b;&#38;b;&#38;b;&#38;b;&#38;b;&#38;b;&#38;b;&#38;b;&#38;b;\">\n"
                                " <!ENTITY b \"x>y]\">\n"
                                "]>";
    EXPECT_EQ(feed({doctype, "<LandXML><?pi <CgPoint name=\"PI\">1 2</CgPoint> ?>", "<!-- one",
                    "<CgPoint name=\"C1\">1 2</CgPoint> -- > still", "-->",
                    "<CgPoint name=\"&a;\" desc=\"&ext;\">5 6 7</CgPoint>",
                    "<CgPoint name=\"T\">1<!-- 9 -->0 2<?x?>0</CgPoint></LandXML>"}),
              (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(ids().size(), 2u);
    ASSERT_NE(loadFixedPoint("&a;", PTS), nullptr);
    EXPECT_STREQ(loadFixedPoint("&a;", PTS)->getPointId(), "&a;");
    EXPECT_STREQ(loadFixedPoint("&a;", PTS)->getCode(), "&ext;");
    EXPECT_DOUBLE_EQ(loadFixedPoint("T", PTS)->getNorthing(), 10.0);
    EXPECT_DOUBLE_EQ(loadFixedPoint("T", PTS)->getEasting(), 20.0);
    EXPECT_EQ(m_reader.endOfInput(), 0);
    // A document cut inside a comment is cut.
    XMLImportSerial cut(PTS);
    std::int32_t count = 0;
    std::int32_t mode = 0;
    EXPECT_EQ(cut.importLine("<LandXML><!-- </LandXML>", count, mode, nullptr), 0);
    EXPECT_EQ(cut.endOfInput(), 26);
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
