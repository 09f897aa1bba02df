// The DXF point import on a real fixed-point job of a fresh root: drawings
// written pair by pair into files of the root and read as the import dialog
// reads them (one pair a call, the operator's answer through the pending
// point), the pre-scan of layers and tags, and received lines of the serial
// use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ExchangeFixture.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobC.h"
#include "platform/CoreTypes.h"

namespace dxftest
{
// The one job of these tests: makeJob() creates it, m_options names it for the readers and
// stored() reads it back.
const char* const JOB = "DXFJOB";
using PairsT = std::vector<std::pair<int, std::string>>;

// A point as read back from the job. h holds the invalid double for a point stored without height,
// so test it with isValidDouble() before comparing it.
struct StoredT
{
    std::string id;
    double e, n, h;
};

std::string text(const PairsT& pairs, const char* end = "\n")
{
    std::string out;
    for (const auto& [code, value] : pairs)
        out += std::to_string(code) + end + value + end;
    return out;
}

// The pairs in an ENTITIES section of a complete drawing.
std::string drawing(const PairsT& entities, const char* end = "\n")
{
    PairsT all{{0, "SECTION"}, {2, "ENTITIES"}};
    all.insert(all.end(), entities.begin(), entities.end());
    // ENDSEC also closes the last entity: a point is stored only when the next pair of code 0
    // arrives.
    all.push_back({0, "ENDSEC"});
    all.push_back({0, "EOF"});
    return text(all, end);
}

// Five pairs, ten lines. std::to_string writes six decimals, so 2.25 becomes "2.250000"; tests
// that compare exactly must use values that survive this, such as 1.5 or 3.125.
PairsT point(double x, double y, double z, const char* layer = "0")
{
    return {{0, "POINT"}, {8, layer}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, std::to_string(z)}};
}

// Eight pairs, sixteen lines. Both ends have the height 1, so two lines that share an end in x and
// y share it in height too.
PairsT line(double x1, double y1, double x2, double y2)
{
    return {{0, "LINE"}, {8, "0"}, {10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, "1"},
            {11, std::to_string(x2)}, {21, std::to_string(y2)}, {31, "1"}};
}

// A block reference at height 2 with its attributes as (tag, text) pairs. Without attributes
// neither the flag 66 nor the closing SEQEND is written.
PairsT insert(double x, double y, const std::vector<std::pair<std::string, std::string>>& attributes)
{
    PairsT out{{0, "INSERT"}, {8, "0"}, {2, "BLK"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "2"}};
    // Code 66 announces that ATTRIB entities follow the reference.
    if (!attributes.empty())
        out.push_back({66, "1"});
    for (const auto& [tag, value] : attributes)
    {
        // The attribute's own layer and position are not the reference's.
        PairsT a{{0, "ATTRIB"}, {8, "ATTLAYER"}, {10, "999"}, {20, "999"}, {1, value}, {2, tag}, {70, "0"}};
        out.insert(out.end(), a.begin(), a.end());
    }
    // SEQEND ends the run of attributes, so the entity after it is no longer part of this
    // reference.
    if (!attributes.empty())
        out.push_back({0, "SEQEND"});
    return out;
}

// Joins entities in reading order; the left side is taken by value, so chained sums leave their
// operands alone. PairsT is made of std types only, so argument-dependent lookup does not search
// this namespace: callers must stand inside it.
PairsT operator+(PairsT a, const PairsT& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DxfImportTest : public exchangetest::ExchangeFixture
{
protected:
    // The job has to exist before an import runs, because the readers built from m_options store
    // into the job it names.
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ASSERT_EQ(devSetStatus(41, 0), 0);
        makeJob();
        m_options.setJobName(JOB);
    }
    // An ASSERT that fails here leaves only this function, not its caller: the test goes on and
    // reports the failure.
    static void makeJob()
    {
        FSJobC job;
        job.setName(JOB);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
    }
    // Used between the cases of a loop: each case then starts with an empty job, and its expected
    // ids begin again at Dxf_1.
    static void resetJob()
    {
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_FIXPOINT);
        makeJob();
    }
    // The job's points in ascending record order, which is the order they were stored in; the
    // tests rely on it when they compare by index. A job that does not open or holds no point
    // gives an empty list.
    static std::vector<StoredT> stored()
    {
        std::vector<StoredT> out;
        FSFixedPointIteratorC it;
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!it.open(JOB) || it.getCount() <= 0)
            return out;
        // After open() the iterator already stands on the first record, so the body runs before
        // the first next(), and isLast() stops the loop before a step past the end.
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC p;
            // A record that does not load is left out, so it shows up as a wrong count in the
            // caller's check.
            if (p.load(ref))
                out.push_back({p.getPointId(), p.getEasting(), p.getNorthing(), p.getHeight()});
        } while (!it.isLast() && it.next());
        return out;
    }
    // Ids alone, in the same order, so that one comparison checks number, names and order of the
    // points.
    static std::vector<std::string> idsOf(const std::vector<StoredT>& points)
    {
        std::vector<std::string> out;
        for (const StoredT& p : points)
            out.push_back(p.id);
        return out;
    }
    // Each call overwrites the same file. The caller owns the returned handle and closes it before
    // the next call.
    std::FILE* openText(const std::string& bytes)
    {
        const std::string path = m_root.host("Internal Memory/drawing.dxf");
        // Binary mode keeps CR, LF and NUL bytes as given. The stream is a temporary that is
        // closed at the end of this statement, so all bytes are in the file before fopen() reads
        // it.
        std::ofstream(path, std::ios::binary) << bytes;
        return std::fopen(path.c_str(), "rb");
    }
    // Reads the text pair by pair to its end or an error; a conflict is
    // answered with the given mode. The results in order.
    std::vector<short> import(const std::string& bytes, bool allLayers = true, std::int32_t mode = 0,
                              std::int32_t answer = IMPORT_OVERWRITE_ONE)
    {
        std::vector<short> results;
        // A new reader for each import, so no half-read entity, joined line end or count of
        // refused points carries over from the case before.
        DxfImportC reader(m_options, allLayers);
        std::FILE* file = openText(bytes);
        // The bound keeps a reader that never reports an end from hanging the test; the last
        // result is then not RESULT_END and the caller's check fails.
        for (int guard = 0; guard < 100000; ++guard)
        {
            short r = reader.importNextPair(file, mode);
            results.push_back(r);
            // A loop, not a single question: the retry may itself report a conflict, and the next
            // pair must not be read while a point is pending.
            while (r == DxfImportC::RESULT_CONFLICT)
            {
                m_asked.push_back(reader.getPendingPointId());
                // A fresh copy for each retry, so answer keeps its value whatever the call does
                // with its argument.
                std::int32_t chosen = answer;
                r = reader.retryPendingPoint(chosen);
                results.push_back(r);
            }
            // Tested after the conflict loop, so a store that fails on the operator's answer ends
            // the import as well. Other results, such as a stored, skipped or not taken point, go
            // on with the next pair.
            if (r == DxfImportC::RESULT_END || r == DxfImportC::RESULT_ERROR || r == DxfImportC::RESULT_STORE_FAILED)
                break;
        }
        std::fclose(file);
        // The reader ends with this function, so what the tests check about it is copied into the
        // fixture first.
        m_fault = reader.fault();
        m_faultLine = reader.faultLine();
        m_refused = reader.refusedCount();
        m_firstRefused = reader.firstRefusedLine();
        return results;
    }
    static int count(const std::vector<short>& results, short r)
    {
        int n = 0;
        for (short x : results)
            n += x == r ? 1 : 0;
        return n;
    }

    // Carries the options from the test to the readers built from it; change it before import() is
    // called. The import itself runs on a separate reader, while the pre-scan is called on this
    // object.
    DxfImportC m_options;
    // Ids the import asked about, in order. import() only appends, so a test with two imports
    // clears the list in between.
    std::vector<std::string> m_asked;
    // Of the last import.
    DxfImportC::FaultT m_fault = DxfImportC::FAULT_NONE;
    std::uint32_t m_faultLine = 0;
    // Points refused for a value that cannot be used; the rest of the drawing is still read.
    std::uint32_t m_refused = 0;
    // Line of the first refused value, counted from 1; 0 when nothing was refused.
    std::uint32_t m_firstRefused = 0;
};

TEST_F(DxfImportTest, APointIsStoredWhenTheNextEntityBegins)
{
    const std::string bytes = drawing(point(100, 200, 5));
    DxfImportC reader(m_options, true);
    std::FILE* file = openText(bytes);
    std::int32_t mode = 0;
    std::vector<short> results;
    // The assignment inside push_back both records the result and sets the loop's condition, so
    // the ending result is in the list too.
    for (short r = 0; r != DxfImportC::RESULT_END && r != DxfImportC::RESULT_ERROR;)
        results.push_back(r = reader.importNextPair(file, mode));
    std::fclose(file);
    // SECTION, ENTITIES, the POINT's five pairs, then ENDSEC stores it.
    ASSERT_EQ(results.size(), 10u);
    // Nine pairs and ten calls: 0 and 1 are the section, 2 to 6 the POINT, 7 is ENDSEC, 8 is EOF,
    // and only the call after it reports the end.
    EXPECT_EQ(results[7], DxfImportC::RESULT_STORED);
    EXPECT_EQ(results[9], DxfImportC::RESULT_END);
    const auto points = stored();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].id, "Dxf_1");
    EXPECT_DOUBLE_EQ(points[0].e, 100.0);
    EXPECT_DOUBLE_EQ(points[0].n, 200.0);
    EXPECT_DOUBLE_EQ(points[0].h, 5.0);
}

// Each case lists the ids expected in storing order. A point without a usable attribute is
// numbered Dxf_1, Dxf_2 and so on; a repeated attribute id gets a suffix, P7 and then P7(1); an id
// of 40 characters is cut to its first 16. Three joined lines have six ends but give four points,
// since a start equal to the previous end is not stored again.
TEST_F(DxfImportTest, EntitiesGiveTheirPoints)
{
    struct CaseT
    {
        const char* what;
        PairsT entities;
        bool lines, blocks;
        std::vector<std::string> ids;
    } const cases[] = {
        {"no height", point(1, 2, -999.9999) + point(3, 4, -999.9995), false, false, {"Dxf_1", "Dxf_2"}},
        {"two inserts named P7", insert(1, 2, {{"PTID", "P7"}}) + insert(3, 4, {{"PTID", "P7"}}), false, true,
         {"P7", "P7(1)"}},
        {"an unselected tag, then the selected one", insert(1, 2, {{"OTHER", "X"}, {"PTID", "P8"}}), false, true,
         {"P8"}},
        {"no attributes; no selected tag", insert(1, 2, {}) + insert(3, 4, {{"OTHER", "X"}}), false, true,
         {"Dxf_1", "Dxf_2"}},
        {"an attribute text of 40 characters", insert(1, 2, {{"PTID", std::string(35, 'A') + "BCDEF"}}), false,
         true, {std::string(16, 'A')}},
        {"three joined lines", line(0, 0, 1, 0) + line(1, 0, 1, 1) + line(1, 1, 0, 1), true, false,
         {"Dxf_1", "Dxf_2", "Dxf_3", "Dxf_4"}},
        {"a point inside a block definition",
         PairsT{{0, "BLOCK"}, {8, "0"}, {2, "B"}} + point(9, 9, 9) + PairsT{{0, "ENDBLK"}} + point(1, 2, 3), false,
         false, {"Dxf_1"}},
        {"lines off, blocks off, a circle",
         line(0, 0, 1, 1) + insert(1, 2, {}) + PairsT{{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}},
         false, false, {}},
        {"a lower-case entity name", PairsT{{0, "point"}, {8, "0"}, {10, "1"}, {20, "2"}}, false, false, {"Dxf_1"}},
    };
    for (const CaseT& c : cases)
    {
        m_options.setReadLines(c.lines);
        m_options.setReadBlockReferences(c.blocks);
        // The list is rebuilt for each case with one selected and one unselected tag. The selected
        // one is entered in lower case while the drawings use PTID, so the match must ignore case.
        m_options.tags().clear();
        DxfImportC::addEntry(m_options.tags(), "ptid", true);
        DxfImportC::addEntry(m_options.tags(), "OTHER", false);
        const std::vector<short> results = import(drawing(c.entities));
        EXPECT_EQ(results.back(), DxfImportC::RESULT_END) << c.what;
        const auto points = stored();
        EXPECT_EQ(idsOf(points), c.ids) << c.what;
        // Each stored point is reported by a result of its own, also when one LINE gives two
        // points.
        EXPECT_EQ(count(results, DxfImportC::RESULT_STORED), static_cast<int>(c.ids.size())) << c.what;
        // 999 is the position of the attributes in insert() and 9 that of the point inside the
        // block definition; neither may reach the job.
        for (const StoredT& p : points)
            EXPECT_FALSE(p.e == 999.0 || p.e == 9.0) << c.what << ": " << p.id;
        resetJob();
    }
}

TEST_F(DxfImportTest, NoHeightAndTheInsertsPositionAreKept)
{
    m_options.setReadBlockReferences(true);
    DxfImportC::addEntry(m_options.tags(), "PTID", true);
    import(drawing(point(1, 2, -999.9999) + insert(10, 20, {{"PTID", "B1"}})));
    const auto points = stored();
    ASSERT_EQ(points.size(), 2u);
    // -999.9999 stands for "no height" without any option being set: the point is stored, with an
    // invalid height in place of the number.
    EXPECT_FALSE(isValidDouble(points[0].h));
    EXPECT_EQ(points[1].id, "B1");
    EXPECT_DOUBLE_EQ(points[1].e, 10.0);
    EXPECT_DOUBLE_EQ(points[1].n, 20.0);
    // The position and height come from the INSERT itself; the attribute that follows it with 999
    // in codes 10 and 20 supplies only the id.
    EXPECT_DOUBLE_EQ(points[1].h, 2.0);
}

TEST_F(DxfImportTest, LayersInTheListDecide)
{
    DxfImportC::addEntry(m_options.layers(), "OFF", false);
    DxfImportC::addEntry(m_options.layers(), "ON", true);
    const std::vector<short> results = import(drawing(point(1, 1, 1, "OFF") + point(2, 2, 2, "ON") +
                                                      point(3, 3, 3, "NEW")),
                                              false);
    // Only OFF is held back. NEW is not in the list at all and is still taken, so an unknown layer
    // counts as selected. The point held back uses up no number: ON gets Dxf_1 and NEW gets Dxf_2.
    EXPECT_EQ(count(results, DxfImportC::RESULT_NOT_TAKEN), 1);
    EXPECT_EQ(idsOf(stored()), (std::vector<std::string>{"Dxf_1", "Dxf_2"}));
    // All layers given: the list is not looked at.
    resetJob();
    import(drawing(point(1, 1, 1, "OFF")), true);
    EXPECT_EQ(stored().size(), 1u);
}

// The column last holds the final result: 3 for drawings read to their end, 2 for those stopped by
// a fault. Points completed before the fault stay stored. In the first cut case the second POINT
// has already begun, which stored the first, but nothing closes the second. The other cut searches
// from offset 30 because the first POINT stands at 23, and so finds the second one. The binary
// text is given its length, 40, because it contains NUL bytes.
TEST_F(DxfImportTest, BrokenDrawingsEndWithAnError)
{
    const std::string good = drawing(point(1, 2, 3) + point(4, 5, 6));
    struct CaseT
    {
        const char* what;
        std::string bytes;
        short last;
        std::size_t points;
        DxfImportC::FaultT fault;
        std::uint32_t refused; // lines too long, passed over
    } const cases[] = {
        {"LF", good, 3, 2, DxfImportC::FAULT_NONE, 0},
        {"CR LF", drawing(point(1, 2, 3) + point(4, 5, 6), "\r\n"), 3, 2, DxfImportC::FAULT_NONE, 0},
        {"CR", drawing(point(1, 2, 3) + point(4, 5, 6), "\r"), 3, 2, DxfImportC::FAULT_NONE, 0},
        {"no line end after EOF", good.substr(0, good.size() - 1), 3, 2, DxfImportC::FAULT_NONE, 0},
        {"a blank line between pairs", text({{0, "SECTION"}, {2, "ENTITIES"}}) + "\n" + text(point(1, 2, 3)), 2, 0,
         DxfImportC::FAULT_DAMAGED, 0},
        {"cut inside the second point", good.substr(0, good.rfind("POINT") + 9), 2, 1, DxfImportC::FAULT_CUT, 0},
        {"cut after a code line", good.substr(0, good.find("10\n", good.find("POINT", 30)) + 3), 2, 1,
         DxfImportC::FAULT_CUT, 0},
        // A comment value of a newer drawing: passed over, the points read.
        {"a value line of 1,100 characters", text({{0, "SECTION"}, {999, std::string(1100, 'x')}}) + good, 3, 2,
         DxfImportC::FAULT_NONE, 0},
        {"a code line of 1,100 characters", text({{0, "SECTION"}}) + std::string(1100, '9') + "\nx\n" + good, 2, 0,
         DxfImportC::FAULT_DAMAGED, 0},
        // The sentinel of a binary drawing, then binary group codes.
        {"a binary drawing", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x07SECTION\0\x02HEADER\0", 40), 2, 0,
         DxfImportC::FAULT_BINARY, 0},
    };
    for (const CaseT& c : cases)
    {
        const std::vector<short> results = import(c.bytes);
        EXPECT_EQ(results.back(), c.last) << c.what;
        EXPECT_EQ(stored().size(), c.points) << c.what;
        EXPECT_EQ(m_fault, c.fault) << c.what;
        EXPECT_EQ(m_refused, c.refused) << c.what;
        resetJob();
    }
}

// A value longer than the reader's line room is a refused point only where
// the import reads the point from it (the layer or a coordinate of an entity
// it takes); a header's (1,668 characters in drawings of current CAD
// programs), a text's, extended data or an entity it does not take pass
// over, uncounted. The other points arrive exact either way.
TEST_F(DxfImportTest, ALongValueRefusesOnlyThePointItBelongsTo)
{
    // A valid decimal number of 1,501 characters, so it is the length of the line that is tested
    // here and not the form of the number.
    const std::string longNumber = "1" + std::string(1500, '0');
    const std::string longText(1668, 'H');
    // Both neighbours have values that are exact in six decimals and in binary, so they can be
    // compared with EXPECT_EQ below.
    const PairsT before = point(1.5, 2.25, 3.125);
    const PairsT after = point(4.0, 5.0, 6.0);
    // Returns a copy with the value of the given code replaced. In point() and line() each code
    // occurs once, so exactly one value changes.
    auto with = [](PairsT pairs, int code, const std::string& value) {
        for (auto& [c, v] : pairs)
            if (c == code)
                v = value;
        return pairs;
    };
    struct CaseT
    {
        const char* what;
        std::string bytes;
        bool lines; // LINE entities read
        std::vector<std::string> ids;
        std::uint32_t refused;
        std::uint32_t firstLine;
    } const cases[] = {
        {"a header value", text({{0, "SECTION"}, {2, "HEADER"}, {9, "$PROJECTNAME"}, {1, longText}, {0, "ENDSEC"}}) +
             drawing(before + after),
         false, {"Dxf_1", "Dxf_2"}, 0, 0},
        {"a text entity's text", drawing(before + PairsT{{0, "MTEXT"}, {8, "0"}, {1, longText}} + after), false,
         {"Dxf_1", "Dxf_2"}, 0, 0},
        {"extended data of a point", drawing(before + point(7, 8, 9) + PairsT{{1000, longText}} + after), false,
         {"Dxf_1", "Dxf_2", "Dxf_3"}, 0, 0},
        {"an entity's name", drawing(before + PairsT{{0, longText}, {10, "1"}} + after), false, {"Dxf_1", "Dxf_2"},
         0, 0},
        {"a line's coordinate, lines not read", drawing(before + with(line(0, 0, 1, 1), 21, longNumber) + after),
         false, {"Dxf_1", "Dxf_2"}, 0, 0},
        {"a point's coordinate in a block definition",
         drawing(before + PairsT{{0, "BLOCK"}, {2, "B"}} + with(point(7, 8, 9), 10, longNumber) +
                 PairsT{{0, "ENDBLK"}} + after),
         false, {"Dxf_1", "Dxf_2"}, 0, 0},
        // SECTION and ENTITIES, the first point: the second's layer in line
        // 18, its 10 value in 20, its 30 value in 24.
        {"a point's easting", drawing(before + with(point(7, 8, 9), 10, longNumber) + after), false,
         {"Dxf_1", "Dxf_2"}, 1, 20},
        {"a point's height", drawing(before + with(point(7, 8, 9), 30, longNumber) + after), false,
         {"Dxf_1", "Dxf_2"}, 1, 24},
        {"a point's layer", drawing(before + point(7, 8, 9, longText.c_str()) + after), false, {"Dxf_1", "Dxf_2"},
         1, 18},
        // A line's point alone is refused: its start, or its end.
        {"a line's start, lines read", drawing(before + with(line(0, 0, 1, 1), 10, longNumber) + after), true,
         {"Dxf_1", "Dxf_2", "Dxf_3"}, 1, 20},
        {"a line's end, lines read", drawing(before + with(line(0, 0, 1, 1), 21, longNumber) + after), true,
         {"Dxf_1", "Dxf_2", "Dxf_3"}, 1, 28},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_options.setReadLines(c.lines);
        const std::vector<short> results = import(c.bytes);
        EXPECT_EQ(results.back(), DxfImportC::RESULT_END);
        EXPECT_EQ(m_fault, DxfImportC::FAULT_NONE);
        const auto points = stored();
        // ASSERT, because front() and back() below need a list that is not empty.
        ASSERT_EQ(idsOf(points), c.ids);
        EXPECT_EQ(points.front().e, 1.5);
        EXPECT_EQ(points.front().n, 2.25);
        EXPECT_EQ(points.front().h, 3.125);
        // The last point and not the second, since some cases store one more between the two
        // neighbours.
        EXPECT_EQ(points.back().e, 4.0);
        EXPECT_EQ(points.back().n, 5.0);
        EXPECT_EQ(points.back().h, 6.0);
        EXPECT_EQ(m_refused, c.refused);
        EXPECT_EQ(m_firstRefused, c.firstLine);
        resetJob();
    }
}

// A coordinate is read as the other imports read one: the whole value one
// finite decimal number inside the job's range. A point with any other
// value is refused and counted by the value's line; the points around it
// are stored exactly.
TEST_F(DxfImportTest, APointWithAValueThatIsNoNumberIsRefusedAndCounted)
{
    const PairsT before = point(1.5, 2.25, 3.125);
    const PairsT after = point(4.0, 5.0, 6.0);
    // Besides text that is no number, the list holds forms a lenient parser would accept:
    // hexadecimal, infinity, nan, and a number followed by other characters. 1e9 is a proper
    // number but outside the range. The last value has a NUL after 2001; its length is given so
    // that the rest reaches the file, and it must not be read as 2001.
    struct CaseT
    {
        int code;
        std::string value;
    } const cases[] = {
        {10, "abc"},  {20, "1002.5xyz"}, {10, "0x10"}, {30, ""},     {10, "-inf"},  {20, "1e308"},
        {30, "nan"},  {10, "1e400"},     {20, "inf"},  {30, "1.0.0"}, {10, "1,5"},  {20, "-"},
        {10, "1e9"},  {20, "-1000000000"}, {10, "1 002.5"}, {20, std::string("2001\0.5", 7)},
    };
    // SECTION and ENTITIES, the first point: the bad point's 10 value stands
    // in line 20, its 20 value in 22, its 30 value in 24.
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.code) + " '" + c.value + "'");
        PairsT bad = point(7.0, 8.0, 9.0);
        for (auto& [code, value] : bad)
            if (code == c.code)
                value = c.value;
        const std::vector<short> results = import(drawing(before + bad + after));
        EXPECT_EQ(results.back(), DxfImportC::RESULT_END);
        const auto points = stored();
        ASSERT_EQ(idsOf(points), (std::vector<std::string>{"Dxf_1", "Dxf_2"}));
        EXPECT_EQ(points[0].e, 1.5);
        EXPECT_EQ(points[0].n, 2.25);
        EXPECT_EQ(points[0].h, 3.125);
        EXPECT_EQ(points[1].e, 4.0);
        EXPECT_EQ(points[1].n, 5.0);
        EXPECT_EQ(points[1].h, 6.0);
        EXPECT_EQ(m_refused, 1u);
        // Each further coordinate stands two lines lower: code 10 gives 20 + 0 * 2 = 20, code 20
        // gives 22 and code 30 gives 24.
        EXPECT_EQ(m_firstRefused, static_cast<std::uint32_t>(20 + (c.code / 10 - 1) * 2));
        resetJob();
    }

    // Every form of a decimal number is taken.
    for (const auto& [text, value] : std::vector<std::pair<std::string, double>>{
             {"-0.5", -0.5}, {"+12", 12.0}, {"1e3", 1000.0}, {".5", 0.5}, {"5.", 5.0}, {"999999999.999", 999999999.999},
             {"1.25E-2", 0.0125}, {"  7.25", 7.25}, {"7.25 \t", 7.25}})
    {
        // Blanks before the number, and blanks or tabs after it, do not make it invalid.
        const std::vector<short> results =
            import(drawing(PairsT{{0, "POINT"}, {8, "0"}, {10, text}, {20, "2"}, {30, "3"}}));
        EXPECT_EQ(results.back(), DxfImportC::RESULT_END) << text;
        const auto points = stored();
        ASSERT_EQ(points.size(), 1u) << text;
        // Compared exactly, so the parser must give the same double as the compiler does for the
        // literal, also for 0.0125 and 999999999.999.
        EXPECT_EQ(points[0].e, value) << text;
        EXPECT_EQ(m_refused, 0u) << text;
        resetJob();
    }

    // A line with a bad end: its start is stored, its end refused, and the
    // next line joins to no end.
    m_options.setReadLines(true);
    PairsT broken = line(0, 0, 1, 1);
    for (auto& [code, value] : broken)
        if (code == 21)
            value = "abc";
    import(drawing(broken + line(1, 1, 2, 2)));
    const auto points = stored();
    EXPECT_EQ(idsOf(points), (std::vector<std::string>{"Dxf_1", "Dxf_2", "Dxf_3"}));
    EXPECT_EQ(m_refused, 1u);
    EXPECT_EQ(m_firstRefused, 18u);
}

TEST_F(DxfImportTest, AConflictOnALinesStartIsAskedBeforeItsEnd)
{
    m_options.setReadLines(true);
    // Occupies the id the import would give first, at another position, so that the line's start
    // runs into a conflict.
    FSFixedPointC taken;
    taken.setJobName(JOB);
    taken.setPointId("Dxf_1");
    taken.setEasting(50.0);
    taken.setNorthing(50.0);
    ASSERT_TRUE(taken.store());
    const std::vector<short> results = import(drawing(line(0, 0, 1, 1)), true, IMPORT_ASK, IMPORT_RENAME_ONE);
    EXPECT_EQ(m_asked, std::vector<std::string>{"Dxf_1"});
    EXPECT_EQ(count(results, DxfImportC::RESULT_CONFLICT), 1);
    EXPECT_EQ(count(results, DxfImportC::RESULT_STORED), 2) << "the renamed start and the end";
    // The point already there keeps its id and the start gets a suffix. The end is numbered on as
    // Dxf_2, not asked about.
    EXPECT_EQ(idsOf(stored()), (std::vector<std::string>{"Dxf_1", "Dxf_1_1", "Dxf_2"}));

    // Skipped on the answer: the end still follows.
    resetJob();
    // The same object is stored again, since resetJob() removed its record together with the job.
    ASSERT_TRUE(taken.store());
    m_asked.clear();
    const std::vector<short> skipped = import(drawing(line(0, 0, 1, 1)), true, IMPORT_ASK, IMPORT_SKIP_ONE);
    EXPECT_EQ(count(skipped, DxfImportC::RESULT_SKIPPED), 1);
    // Dxf_1 is the point that was there before. The skipped start has still used its number, so
    // the end is Dxf_2.
    EXPECT_EQ(idsOf(stored()), (std::vector<std::string>{"Dxf_1", "Dxf_2"}));
}

TEST_F(DxfImportTest, ThePreScanListsLayersAndTags)
{
    const std::string bytes =
        text({{0, "SECTION"}, {2, "HEADER"}, {9, "$CLAYER"}, {8, "HEAD"}, {0, "ENDSEC"}, {0, "SECTION"},
              {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "My Layer"}, {0, "LAYER"}, {2, "Walls"},
              {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"},
              {0, "ATTDEF"}, {8, "0"}, {2, "PTID"}, {0, "ATTDEF"}, {2, "PTID"}, {0, "ENDBLK"}, {0, "ENDSEC"}}) +
        drawing(point(1, 2, 3, "Walls") + point(1, 2, 3, "Extra"));
    std::FILE* file = openText(bytes);
    std::vector<DxfListEntryT> layers;
    std::vector<DxfListEntryT> tags;
    // Entered unselected before the scan, to show that a layer already listed keeps its place and
    // its choice.
    DxfImportC::addEntry(layers, "Walls", false);
    EXPECT_EQ(m_options.scanLayersAndTags(file, layers, tags), 0);
    std::fclose(file);
    std::vector<std::pair<std::string, int>> got;
    for (const DxfListEntryT& e : layers)
        got.push_back({e.name, e.selected});
    // Layers come from the layer table and from code 8 of blocks and entities, each listed once;
    // new ones are selected. The blank in "My Layer" is dropped. The 8 in the HEADER section and
    // the table's own name LAYER are not taken for layers.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"Walls", 0}, {"MyLayer", 1}, {"0", 1}, {"Extra", 1}}));
    // Two ATTDEF entities with the same tag give one entry, and unlike a new layer it starts
    // unselected. The block's name, also in code 2, is not a tag.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_STREQ(tags[0].name, "PTID");
    EXPECT_EQ(tags[0].selected, 0);

    // A binary drawing lists nothing: its import names it.
    std::FILE* binary = openText(std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x08\x00LAYER\0", 31));
    std::vector<DxfListEntryT> none;
    EXPECT_EQ(m_options.scanLayersAndTags(binary, none, tags), 0);
    std::fclose(binary);
    EXPECT_TRUE(none.empty());
}

TEST_F(DxfImportTest, ReceivedLinesAreReadPairByPair)
{
    m_options.setJobName(JOB);
    DxfImportC reader(m_options, true);
    std::vector<short> results;
    const std::string all = drawing(point(7, 8, 9) + point(1, 2, 3));
    std::size_t from = 0;
    // Lines are handed over without their line feed. The loop depends on drawing() ending in one:
    // otherwise find() would return npos, end + 1 would wrap to 0 and the loop would start over.
    while (from < all.size())
    {
        const std::size_t end = all.find('\n', from);
        results.push_back(reader.importReceivedLine(all.substr(from, end - from).c_str()));
        from = end + 1;
    }
    EXPECT_EQ(count(results, DxfImportC::RESULT_STORED), 2);
    EXPECT_EQ(idsOf(stored()), (std::vector<std::string>{"Dxf_1", "Dxf_2"}));
    // Two lines in one message, then a line that would pass the received
    // text: 2, nothing copied past it.
    DxfImportC other(m_options, true);
    EXPECT_EQ(other.importReceivedLine("0\nSECTION"), 0);
    // Only a code so far; its value is expected in the next message, which is the one that is too
    // long.
    EXPECT_EQ(other.importReceivedLine("8"), 0);
    EXPECT_EQ(other.importReceivedLine(std::string(1100, 'L').c_str()), 2);
    EXPECT_EQ(other.importReceivedLine("\xFF"), 2) << "a byte 0xFF ends the reading";
}

TEST_F(DxfImportTest, SerialOptionsComeFromTheSystemValues)
{
    ASSERT_EQ(devSetSysValue(505, 1.0, false), 0);
    ASSERT_EQ(devSetSysValue(506, 0.0, false), 0);
    ASSERT_EQ(devSetSysValue(507, -1.0, false), 0);
    ASSERT_EQ(devSetSysAscii(508, "PTID"), 0);
    ASSERT_EQ(devSetSysAscii(509, "S_"), 0);
    // Built without options, so the values checked below come from takeSerialOptions().
    DxfImportC serial;
    serial.takeSerialOptions(JOB);
    EXPECT_STREQ(serial.jobName(), JOB);
    EXPECT_TRUE(serial.readLines());
    EXPECT_FALSE(serial.readBlockReferences());
    EXPECT_DOUBLE_EQ(serial.noHeightValue(), -1.0);
    ASSERT_EQ(serial.tags().size(), 1u);
    EXPECT_STREQ(serial.tags()[0].name, "PTID");
    EXPECT_STREQ(serial.idPrefix(), "S_");
    // A bare entity without SECTION or ENTITIES is enough on the serial line. The closing 0 / EOF
    // pair is what stores the point.
    for (const char* l : {"0", "POINT", "8", "ANY", "10", "1", "20", "2", "30", "-1", "0", "EOF"})
        serial.importReceivedLine(l);
    const auto points = stored();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].id, "S_1");
    // The height -1 equals the no-height value taken from the system values, so it is stored as
    // invalid.
    EXPECT_FALSE(isValidDouble(points[0].h));
}
TEST_F(DxfImportTest, AFullJobMemoryEndsTheImportWithOne)
{
    m_options.setReadLines(true);
    FSStorageC::getInstance()->setMemoryFull(true);
    const std::vector<short> results = import(drawing(line(0, 0, 1, 1) + point(1, 2, 3)));
    // Switched back before the first check: the storage is a single shared instance, and the flag
    // must not stay set for what runs after this.
    FSStorageC::getInstance()->setMemoryFull(false);
    // The start of the line is the first point to be stored. Its failure ends the import, so
    // neither the line's end nor the POINT after it is reached.
    EXPECT_EQ(results.back(), DxfImportC::RESULT_STORE_FAILED);
    EXPECT_EQ(count(results, DxfImportC::RESULT_STORE_FAILED), 1) << "the line's end is not tried";
    EXPECT_TRUE(stored().empty());
}
} // namespace dxftest
