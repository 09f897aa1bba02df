// The reference line and arc data object on real job files and pools: made
// once and made anew after its release, job points taken and reduced against
// the line (a fixed point, a measurement, a station, points without plan
// position or height), given points stored as line or arc records with the
// next id proposed, a full memory, and the stored records read back by
// sqlite3 and the independent record reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "SurveyFixture.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/StoREFCmdC.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;

// Runs a shell command and returns what it prints to standard output. Failures become text in the
// result, so an ordinary string comparison in the caller catches them.
std::string dataRun(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(no pipe)";
    std::string out;
    char buffer[256];
    // A line longer than the buffer arrives in several pieces, which are joined again here.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    // A non-zero exit status is marked even when the command printed something, so partial output
    // cannot pass for a full answer.
    if (::pclose(pipe) != 0)
        out += "(failed)";
    return out;
}

// Writes a double as its 64 bits in hex, so the comparison with the record reader is exact and no
// decimal rounding enters. 1.0 gives "d:3ff0000000000000".
std::string dataToken(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // The longest token takes 19 bytes: two for "d:", 16 hex digits and the closing zero.
    char token[24];
    std::snprintf(token, sizeof token, "d:%016llx", static_cast<unsigned long long>(bits));
    return token;
}

class RefLineDataTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // This state is global and survives from one test to the next, so it is cleared both
        // before and after.
        refGeometryState() = RefGeometryStateT{};
        ASSERT_EQ(devSetStatus(310, 1), 0);
    }
    void TearDown() override
    {
        // The data object is a singleton and would carry its values into the next test. The
        // full-memory flag below is shared in the same way.
        RLIDataC::release();
        refGeometryState() = RefGeometryStateT{};
        FSStorageC::getInstance()->setMemoryFull(false);
        SurveyFixture::TearDown();
    }
    RLIDataC& data()
    {
        RLIDataC* d = RLIDataC::getInstance();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Stores a fixed point in job SITE and returns its reference. A coordinate may be
    // INVALID_DOUBLE, which is how a point with a height alone is made.
    static FSRecordRefT fixedPoint(const char* id, double e, double n, double h)
    {
        FSFixedPointC f;
        f.setJobName("SITE");
        f.setPointId(id);
        f.setCode("KERB");
        f.setEasting(e);
        f.setNorthing(n);
        f.setHeight(h);
        EXPECT_TRUE(f.store()) << id;
        return f.getRecordRef();
    }
    // A measurement ending on (e, n, h).
    FSRecordRefT measured(const char* id, double e, double n, double h)
    {
        // These are inputs to the recording. The test reads the finished record back instead of
        // relying on them as the result.
        m_observation->values[81] = e;
        m_observation->values[82] = n;
        m_observation->values[83] = h;
        recordIds({id});
        const std::vector<RecordingRowT> all = rows();
        // Searches from the newest row backwards, so an earlier measurement in the job is not
        // returned by mistake.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->type == 10)
                return refOf(*it);
        // No measurement was recorded. The caller notices when reading the empty reference fails.
        return FSRecordRefT::empty();
    }
    static FSRecordRefT stationRecord(const char* id, double e, double n, double h)
    {
        FSStationC s;
        s.setJobName("SITE");
        s.setPointId(id);
        s.setEasting(e);
        s.setNorthing(n);
        s.setHeight(h);
        EXPECT_TRUE(s.store());
        return s.getRecordRef();
    }
    // Loads the rows of one record type in the order in which rows() lists them. RecordT must be
    // the class that belongs to the type number, or the load fails the test.
    template <class RecordT>
    static std::vector<RecordT> stored(int type)
    {
        std::vector<RecordT> out;
        for (const RecordingRowT& row : rows())
            if (row.type == type)
            {
                RecordT r;
                EXPECT_TRUE(r.load(refOf(row)));
                out.push_back(r);
            }
        return out;
    }
    // The line (100, 200, H 100) -> (100, 220, H 102), defined.
    void defineLine(RLIDataC& d)
    {
        // The line is 20 long, runs due north and climbs by 2. Along is therefore northing minus
        // 200 and offset is easting minus 100, positive to the east.
        d.points[0].easting = 100.0;
        d.points[0].northing = 200.0;
        d.points[0].height = 100.0;
        d.points[1].easting = 100.0;
        d.points[1].northing = 220.0;
        d.points[1].height = 102.0;
        // Heights are taken from the first point, not interpolated along the slope. At 5 along, a
        // point at 101.5 differs by 1.5 from the base height 100, where the slope would give 1.0.
        setHeightMode(REF_HEIGHT_BASE_1);
        setRefLine(d.points[0], d.points[1], d.station, 0.0, 0.0, 0.0, 0.0);
    }
};

TEST_F(RefLineDataTest, MadeOnceAndAnewWithItsCreationValuesAfterRelease)
{
    RLIDataC* first = RLIDataC::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RLIDataC::getInstance(), first);
    // Each value set from here on differs from its creation value, so anything that survived the
    // release would show up below.
    first->rotation = 1.0;
    first->gridAlongStart = 3.0;
    first->segmentPointNumber = 7.0;
    first->setRadius(12.0);
    first->setAppId(115);
    first->setAppSubId(3);
    first->setStep(9);
    first->points[2].setId("P2");
    first->points[2].easting = 5.0;
    first->arcStakeValues[3] = 2.0;
    first->stakeText.assignNarrow("x");
    RLIDataC::release();
    // The station as the pools hold it now.
    ASSERT_EQ(devSetSysValue(84, 1234.5, false), 0);
    // This call makes the new object. The easting was changed just before, so finding 1234.5 in it
    // shows that the station is read at creation.
    RLIDataC& d = data();
    EXPECT_EQ(d.rotation, 0.0);
    EXPECT_EQ(d.alongShift, 0.0);
    EXPECT_EQ(d.pointAlong, 0.0);
    EXPECT_EQ(d.gridAlongStart, INVALID_DOUBLE);
    EXPECT_EQ(d.gridOffsetStep, INVALID_DOUBLE);
    EXPECT_EQ(d.getLineLength(), INVALID_DOUBLE);
    EXPECT_EQ(d.segmentValues[2], INVALID_DOUBLE);
    EXPECT_EQ(d.segmentWord, 0);
    // The creation value here is 1, neither zero nor invalid like its neighbours.
    EXPECT_EQ(d.segmentPointNumber, 1.0);
    EXPECT_EQ(d.getRadius(), 0.0);
    EXPECT_EQ(d.getSignedRadius(), 0.0);
    EXPECT_EQ(d.arcStakeValues[3], 0.0);
    EXPECT_EQ(d.arcStakeLast, INVALID_DOUBLE);
    EXPECT_EQ(narrow(d.stakeText), "End") << "the first distribution, text 174";
    EXPECT_EQ(d.getAppId(), 0);
    EXPECT_EQ(d.getAppSubId(), 0);
    EXPECT_EQ(d.getStep(), 0);
    EXPECT_EQ(d.getGroup(), 0);
    EXPECT_STREQ(d.jobName, "");
    for (const RLICoordPointC& p : d.points)
    {
        EXPECT_STREQ(p.id, "");
        EXPECT_EQ(p.easting, INVALID_DOUBLE);
    }
    EXPECT_EQ(d.station.easting, 1234.5);
    EXPECT_EQ(d.station.northing, 2000.0);
    EXPECT_EQ(d.station.height, 100.0);
    // The job and station as they are when the program starts.
    setText(913, "ANOTHERJOB");
    // The object already exists at this point, so the new job name and northing reach it through
    // loadJobAndStation().
    ASSERT_EQ(devSetSysValue(85, 2500.0, false), 0);
    d.loadJobAndStation();
    EXPECT_STREQ(d.jobName, "ANOTHERJOB");
    EXPECT_EQ(d.station.northing, 2500.0);
    // The command of the arc stake-out lists: valid by its kind.
    EXPECT_TRUE(StoREFCmdC(CMD_KIND_USER, 0).isValid());
    EXPECT_FALSE(StoREFCmdC(CMD_KIND_NONE, 0).isValid());
}

TEST_F(RefLineDataTest, JobPointsTakenAndReducedAgainstTheLine)
{
    RLIDataC& d = data();
    defineLine(d);
    const FSRecordRefT fixed = fixedPoint("F1", 103.0, 205.0, 101.5);
    // A measurement: its target as the recording computed it from the
    // station and the observation.
    const FSRecordRefT meas = measured("M1", 97.0, 230.0, 99.0);
    double mE = INVALID_DOUBLE;
    double mN = INVALID_DOUBLE;
    double mH = INVALID_DOUBLE;
    // The expected values come from the stored record, because the recording computes the target
    // itself and it need not equal the numbers passed in.
    ASSERT_TRUE(readPointRecord(meas, nullptr, &mE, &mN, &mH, nullptr, nullptr, nullptr, false));
    // Without a real height the expected difference mH - 100 would have no meaning.
    ASSERT_LT(mH, INVALID_DOUBLE);
    const FSRecordRefT station = stationRecord("S1", 110.0, 190.0, INVALID_DOUBLE);
    const FSRecordRefT heightOnly = fixedPoint("H1", INVALID_DOUBLE, INVALID_DOUBLE, 101.0);
    // One record and what two calls must make of it: taken, id, code and coordinates belong to
    // readPoint(), while reduced and the last three values belong to reduceLinePoint(). The two
    // can differ from each other in their side effects, as the point with a height alone shows.
    struct CaseT
    {
        const char* what;
        FSRecordRefT ref;
        bool enabled;
        bool taken;
        const char* id;
        const char* code;
        double e, n, h;
        bool reduced;
        double along, offset, heightDiff;
    } const cases[] = {
        {"fixed point", fixed, true, true, "F1", "KERB", 103.0, 205.0, 101.5, true, 5.0, 3.0, 1.5},
        // The line runs north through (100, 200) at height 100.
        {"measurement", meas, true, true, "M1", "", mE, mN, mH, true, mN - 200.0, mE - 100.0, mH - 100.0},
        // A point with plan position and no height: reduced, no height.
        {"station", station, true, true, "S1", "", 110.0, 190.0, INVALID_DOUBLE, true, -10.0, 10.0, INVALID_DOUBLE},
        // A height without plan position gives no plan target.
        {"height only", heightOnly, true, false, "", "", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, false,
         INVALID_DOUBLE, INVALID_DOUBLE, 1.0},
        {"not enabled", fixed, false, false, "", "", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, false,
         INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
        {"no record", FSRecordRefT::empty(), true, false, "", "", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
         false, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Leftovers from an earlier point. A refused read must clear them, not just return false,
        // so the rows that are not taken expect empty texts and invalid coordinates.
        d.points[3].setId("OLD");
        d.points[3].easting = 1.0;
        // boxesOf() hands back the ids of the message boxes shown while the lambda runs, so the
        // return value and the note are checked in one go.
        const std::vector<int> shown = boxesOf([&] { EXPECT_EQ(d.readPoint(3, c.ref, c.enabled), c.taken); });
        // The point-selected note only for a point taken.
        EXPECT_EQ(shown, c.taken ? std::vector<int>{4995} : std::vector<int>{});
        const RLICoordPointC& p = d.points[3];
        EXPECT_STREQ(p.id, c.id);
        EXPECT_STREQ(p.code, c.code);
        EXPECT_EQ(p.easting, c.e);
        EXPECT_EQ(p.northing, c.n);
        EXPECT_EQ(p.height, c.h);

        // Zero is neither a result expected here nor the invalid value, so a value left unwritten
        // fails the comparison.
        d.pointAlong = 0.0;
        d.pointHeightDiff = 0.0;
        const std::vector<int> reducing =
            boxesOf([&] { EXPECT_EQ(d.reduceLinePoint(c.ref, c.enabled), c.reduced); });
        // One box is expected as soon as there is something to report, even if the reduction
        // returns false: the point with a height alone still yields a height difference of 1.0. A
        // point not enabled or without a record shows none.
        EXPECT_EQ(reducing.size(), c.taken || c.reduced || c.heightDiff < INVALID_DOUBLE ? 1u : 0u);
        const double got[] = {d.pointAlong, d.pointOffset, d.pointHeightDiff};
        const double want[] = {c.along, c.offset, c.heightDiff};
        for (int i = 0; i < 3; ++i)
        {
            // INVALID_DOUBLE lies above the usable values, so a less-than test tells them apart.
            // Computed values get a small tolerance, the invalid mark must match exactly.
            if (want[i] < INVALID_DOUBLE)
                EXPECT_NEAR(got[i], want[i], 1e-9) << i;
            else
                EXPECT_EQ(got[i], INVALID_DOUBLE) << i;
        }
    }
    // Valid indexes are 0 to 3. One past the end and a negative one must be refused.
    EXPECT_FALSE(d.readPoint(4, fixed, true)) << "no such point";
    EXPECT_FALSE(d.readPoint(-1, fixed, true));
}

TEST_F(RefLineDataTest, GivenPointsStoredAsLineOrArcRecordsWithTheNextIdProposed)
{
    RLIDataC& d = data();
    d.setAppId(115);
    d.points[0].setId("B7");
    d.points[0].easting = 1000.25;
    d.points[0].northing = 2000.5;
    d.points[0].height = 99.75;
    // This point gets no height, so it stays at INVALID_DOUBLE and has to reach the arc record
    // that way.
    d.points[1].setId("A9");
    d.points[1].easting = 1010.0;
    d.points[1].northing = 2020.0;
    // The job holds A10 already: the proposal skips it.
    recordIds({"A10"});
    // Counted after A10 was recorded, so the later difference covers just the given points.
    const std::size_t before = rows().size();
    // Sub-id 3 stores a line record and 4 an arc record. The other two rows, 0 and 5, must store
    // nothing.
    struct CaseT
    {
        std::uint8_t subId;
        int index;
        bool stored;
        // Text 11 after the call. B7 leads to B8, and A9 leads to A11 because A10 is in use. The
        // refused rows expect the A11 left by the row before, so the order of the rows matters.
        const char* next;
    } const cases[] = {
        {3, 0, true, "B8"},
        {4, 1, true, "A11"},
        {0, 0, false, "A11"},
        {5, 1, false, "A11"},
    };
    for (const CaseT& c : cases)
    {
        d.setAppSubId(c.subId);
        EXPECT_EQ(d.storeGivenPoint(c.index), c.stored) << int(c.subId);
        EXPECT_EQ(text(11), c.next) << int(c.subId);
    }
    EXPECT_FALSE(d.storeGivenPoint(4));
    // Two of the calls stored something, and the refused ones left no row behind.
    EXPECT_EQ(rows().size(), before + 2);
    const auto lines = stored<FSRefLineGivenPointC>(23);
    const auto arcs = stored<FSRefArcGivenPointC>(26);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_STREQ(lines[0].getPointId(), "B7");
    EXPECT_EQ(lines[0].getEasting(), 1000.25);
    EXPECT_EQ(lines[0].getNorthing(), 2000.5);
    EXPECT_EQ(lines[0].getHeight(), 99.75);
    EXPECT_EQ(lines[0].getAppId(), 115);
    EXPECT_EQ(lines[0].getAppSubId(), 3);
    EXPECT_STREQ(arcs[0].getPointId(), "A9") << "the record keeps the point's own id";
    EXPECT_EQ(arcs[0].getHeight(), INVALID_DOUBLE);
    EXPECT_EQ(arcs[0].getAppSubId(), 4);

    // Read back from the files by sqlite3 and the independent reader: the
    // job's name, the item types and text ids, every field in order.
    const std::string folder = m_root.host("Internal Memory/DB");
    std::string fromSqlite;
    // The folder may hold databases other than the job's. The one wanted is found by the job name
    // stored inside it, not by its file name.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".db")
            continue;
        const std::string file = entry.path().string();
        // sqlite3 ends its output with a line break, hence the one in the comparison. A database
        // without this table gives other text and is skipped.
        if (dataRun("/usr/bin/sqlite3 -readonly '" + file +
                    "' \"SELECT fs_value FROM fs_info WHERE fs_key='fsjobname'\"") != "SITE\n")
            continue;
        // Sorted by record id so that the result has a fixed order. sqlite3 puts a bar between
        // columns, which gives "23|B7".
        fromSqlite += dataRun("/usr/bin/sqlite3 -readonly '" + file +
                              "' \"SELECT fs_itemtype, fs_textid FROM fs_main WHERE fs_itemtype IN (23, 26) "
                              "ORDER BY fs_recid\"");
    }
    EXPECT_EQ(fromSqlite, "23|B7\n26|A9\n");
    // Builds one expected line for the reader: job, row id, type, time, application id 115,
    // sub-id, point id and the three coordinates as bit patterns. The sub-id follows from the
    // type: 3 for 23, otherwise 4.
    auto line = [](const FSFieldbookItemC& r, int type, const char* id, double e, double n, double h) {
        return std::string("SITE 1 ") + std::to_string(r.getRecordRef().rowId()) + " i:" + std::to_string(type) +
               " i:" + std::to_string(r.getTimeStamp().getSeconds()) + " i:115 i:" + std::to_string(type == 23 ? 3 : 4) +
               " t:" + id + " " + dataToken(e) + " " + dataToken(n) + " " + dataToken(h) + "\n";
    };
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(folder + "/records.txt")
        << line(lines[0], 23, "B7", 1000.25, 2000.5, 99.75) << line(arcs[0], 26, "A9", 1010.0, 2020.0, INVALID_DOUBLE);
    // Error output is merged into the result, so a failing reader shows its reason in the test
    // message.
    const std::string out = dataRun("/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/storage/python/read_records.py '" + folder + "' 2>&1");
    EXPECT_EQ(out.find("(failed)"), std::string::npos) << out;
    // The leading space keeps a count such as 12 from matching. The number is checked too, because
    // a reader that compared nothing would also report no failures.
    EXPECT_NE(out.find(" 2 records compared, 0 failures"), std::string::npos) << out;
    std::filesystem::remove(folder + "/records.txt");
}

TEST_F(RefLineDataTest, EnteredPointsIdsAndAFullMemory)
{
    RLIDataC& d = data();
    d.setAppId(115);
    // Sub-id 4 makes the entered points arc records, which is why type 26 is looked up below.
    d.setAppSubId(4);
    FixStringT id;
    id.assignNarrow("C1");
    // The last argument ends up as the point's source. Besides filling the point, the call stores
    // the record and proposes the next id, C2.
    ASSERT_TRUE(d.storeEnteredPoint(2, id, 5.0, 6.0, 7.0, 3));
    EXPECT_STREQ(d.points[2].id, "C1");
    EXPECT_STREQ(d.points[2].code, "");
    EXPECT_EQ(d.points[2].source, 3);
    EXPECT_EQ(d.points[2].northing, 6.0);
    EXPECT_EQ(text(11), "C2");
    ASSERT_EQ(stored<FSRefArcGivenPointC>(26).size(), 1u);

    const std::size_t before = rows().size();
    // A full memory: nothing stored, no id proposed; the point is taken.
    FSStorageC::getInstance()->setMemoryFull(true);
    // C7 would lead to C8, so the C2 still found in text 11 afterwards shows that nothing was
    // proposed.
    id.assignNarrow("C7");
    EXPECT_FALSE(d.storeEnteredPoint(1, id, 1.0, 2.0, 3.0, 0));
    EXPECT_STREQ(d.points[1].id, "C7");
    // Lifted before the next cases, which would otherwise be refused for the full memory and not
    // for their ids.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(rows().size(), before);
    EXPECT_EQ(text(11), "C2");
    // An id the record cannot hold is refused, never cut: a character
    // beyond 8 bits, 17 characters.
    const char16_t wide[] = {u'P', u'\u20ac', 0};
    // The second character is U+20AC, which does not fit into one byte.
    id.assignWide(wide);
    EXPECT_FALSE(d.storeEnteredPoint(1, id, 1.0, 2.0, 3.0, 0));
    // The letters A to Q make 17 characters. The record is refused, yet the point itself takes the
    // whole id, as the check after the next case shows.
    id.assignNarrow("ABCDEFGHIJKLMNOPQ");
    EXPECT_FALSE(d.storeEnteredPoint(1, id, 1.0, 2.0, 3.0, 0));
    EXPECT_EQ(rows().size(), before);
    // Another sub-id changes nothing.
    d.setAppSubId(0);
    // With sub-id 0 the call stops before it touches the point, unlike the refusals above: the
    // point keeps the long id and does not become Z1.
    id.assignNarrow("Z1");
    EXPECT_FALSE(d.storeEnteredPoint(1, id, 1.0, 2.0, 3.0, 0));
    EXPECT_STREQ(d.points[1].id, "ABCDEFGHIJKLMNOPQ");

    // The next ids past those the job uses: Q5 and Q6 are taken.
    recordIds({"Q5", "Q6", "Q8"});
    id.assignNarrow("Q4");
    RLICoordPointC point;
    // Two searches happen here. From Q4 the first free id is Q7, which the point gets. From Q7 the
    // next free one is Q9, since Q8 is in use, and that goes to text 11.
    EXPECT_EQ(d.assignNextPointId(id, point), 1);
    EXPECT_STREQ(point.id, "Q7");
    EXPECT_EQ(text(11), "Q9");
    id.assignNarrow("Q7");
    // The id is also an output: it goes in as Q7 and comes back as the proposed Q9.
    EXPECT_EQ(d.proposeNextPointId(id), 1);
    EXPECT_EQ(text(11), "Q9");
    EXPECT_EQ(narrow(id), "Q9");

    // The total arc length of the series.
    EXPECT_EQ(d.setArcProduct(2.5, 4.0), 10.0);
    // The product 2.5 * 4.0 is kept in the object as well as returned. An invalid factor must give
    // an invalid result and not be multiplied like a number.
    EXPECT_EQ(d.arcStakeValues[4], 10.0);
    EXPECT_EQ(d.setArcProduct(INVALID_DOUBLE, 4.0), INVALID_DOUBLE);
}
} // namespace
