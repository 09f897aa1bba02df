// The COGO records on real job files, written by the entry and result
// members inside the task's one transaction: every entry and result kind
// with program code 125 and sub-id 0 in each record class's stored order
// (the files left for the independent reader), the records going to the
// serial interface, the overwrite question with its answers, a result id
// with "*", a full memory, a refused entry or result record, the plane
// result's fixed point and the point result after a change of language.
#include "CogoFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../storage/RecordTokens.h"
#include "app/programs/cogo/COGOStoDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSBBEntC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTraEntC.h"
#include "app/storage/FSXYResultC.h"
#include "app/storage/FSXXYYResultC.h"
#include "app/storage/FSItemFactory.h"

namespace
{
using namespace cogotest;
using recordcases::tokD;
using recordcases::tokI;
using recordcases::tokT;
using recordcases::TokensT;

constexpr int STORE_BOX_BAD_ID = 6060;
constexpr int STORE_BOX_OVERWRITE = 7080;
constexpr int STORE_BOX_MEMORY = 6700;

std::string storeText(unsigned short id)
{
    FixStringT text;
    text.loadText(id);
    return narrow(text).substr(0, 16);
}

class CogoStoreTest : public CogoFixture
{
protected:
    // A task state of hand-picked values for every store.
    void fillTaskState()
    {
        COGOApplC& a = *m_app;
        a.m_pointId1.assignNarrow("A1");
        a.m_pointId2.assignNarrow("B22");
        a.m_pointId3.assignNarrow("C333");
        a.m_pointId4.assignNarrow("D4444");
        a.m_fromPointId.assignNarrow("B22");
        a.m_point1 = at(100.25, 200.5, 10.125);
        a.m_point2 = at(110.75, 230.0, 12.5);
        a.m_point3 = at(120.125, 240.25, INVALID_DOUBLE);
        a.m_point4 = at(130.5, 250.75, 14.0);
        a.m_point5 = at(140.0625, 260.125, 15.5);
        a.m_bearing1 = 0.75;
        a.m_bearing2 = 4.5;
        a.m_distance = 33.25;
        a.m_offset = -2.5;
        a.m_distance1 = 17.125;
        a.m_distance2 = 19.0625;
        a.m_fpDistance1 = 0.5;
        a.m_fpDistance2 = -0.25;
        a.m_grade = 0.0625;
        a.m_slopeDistance = 34.5;
        a.m_heightDiff = 2.125;
        a.m_planeDistance = 6.75;
    }
    // The record of the row with the common fields it must carry, then its
    // own in stored order.
    std::string expect(const RecordingRowT& row, TokensT fields)
    {
        std::unique_ptr<FSItemC> item = createItemFromRef(refOf(row));
        auto* record = dynamic_cast<FSFieldbookItemC*>(item.get());
        EXPECT_NE(record, nullptr) << row.type;
        if (record == nullptr)
            return {};
        TokensT all{tokI(row.type), tokI(record->getTimeStamp().getSeconds()), tokI(COGOApplC::PROGRAM_CODE),
                    tokI(0)};
        all.insert(all.end(), fields.begin(), fields.end());
        return "SITE 1 " + std::to_string(row.row) + " " + recordcases::join(all);
    }
    static RecordingRowT lastRow(int type)
    {
        RecordingRowT found{0, -1};
        for (const RecordingRowT& row : rows())
            if (row.type == type)
                found = row;
        return found;
    }
};

TEST_F(CogoStoreTest, EveryEntryAndResultKindIsStoredForTheIndependentReader)
{
    startCogo();
    fillTaskState();
    COGOApplC& a = *m_app;
    std::vector<std::string> expected;
    int withBlanks = 0;
    // The reader splits its list at blanks: a label with one (the plane
    // task's and the set point's in English) is decoded there but compared
    // here only.
    auto keep = [&](const std::string& line, std::size_t tokens) {
        // "SITE", the file and the row before the tokens.
        if (std::count(line.begin(), line.end(), ' ') == static_cast<long>(tokens) + 2)
            expected.push_back(line);
        else
            ++withBlanks;
    };
    const std::string traverse = storeText(11450);
    const std::string bb = storeText(11451);
    const std::string bd = storeText(11452);
    const std::string dd = storeText(11453);
    const std::string fp = storeText(11454);
    const std::string setPoint = storeText(11456);
    const std::string extension = storeText(11457);
    const std::string plane = storeText(11463);
    // Each task's record as the result dialog's record key makes it: the
    // entry member, the points and the result member in one transaction,
    // the entry and the result in successive rows of the job.
    struct TaskT
    {
        COGO_TASK task;
        const char* id1;
        const char* id2;
        bool two;
        int entryType;
        TokensT entry;
        int resultType;
        TokensT result;
    };
    const TaskT tasks[] = {
        {COGO_TASK_TRAVERSE, "T1", "", false, 44, {tokT("A1"), tokD(0.75), tokD(33.25), tokD(-2.5)}, 38,
         {tokT("T1"), tokT(traverse.c_str()), tokD(110.75), tokD(230.0)}},
        {COGO_TASK_BEARING_BEARING, "B1", "", false, 45, {tokT("A1"), tokT("B22"), tokD(0.75), tokD(4.5)}, 38,
         {tokT("B1"), tokT(bb.c_str()), tokD(120.125), tokD(240.25)}},
        {COGO_TASK_BEARING_DISTANCE, "R3", "", false, 46, {tokT("A1"), tokT("B22"), tokD(0.75), tokD(19.0625)}, 38,
         {tokT("R3"), tokT(bd.c_str()), tokD(120.125), tokD(240.25)}},
        {COGO_TASK_DISTANCE_DISTANCE, "S1", "S2", true, 47,
         {tokT("A1"), tokT("B22"), tokD(17.125), tokD(19.0625)}, 39,
         {tokT(dd.c_str()), tokT("S1"), tokD(120.125), tokD(240.25), tokT("S2"), tokD(130.5), tokD(250.75)}},
        {COGO_TASK_FOUR_POINTS, "F5", "", false, 48,
         {tokT("A1"), tokT("B22"), tokT("C333"), tokT("D4444"), tokD(0.5), tokD(-0.25), tokT(fp.c_str())}, 38,
         {tokT("F5"), tokT(fp.c_str()), tokD(140.0625), tokD(260.125)}},
        {COGO_TASK_DISTANCE_OFFSET, "F1", "", false, 49, {tokT("A1"), tokT("B22"), tokT("C333")}, 40,
         {tokT("F1"), tokD(130.5), tokD(250.75), tokD(33.25), tokD(-2.5)}},
        {COGO_TASK_POINT_BY_DISTANCE_OFFSET, "P7", "", false, 50,
         {tokT("A1"), tokT("B22"), tokD(33.25), tokD(-2.5)}, 38,
         {tokT("P7"), tokT(setPoint.c_str()), tokD(120.125), tokD(240.25)}},
        {COGO_TASK_EXTENSION, "E8", "", false, 51, {tokT("A1"), tokT("B22"), tokT("B22"), tokD(33.25)}, 38,
         {tokT("E8"), tokT(extension.c_str()), tokD(120.125), tokD(240.25)}},
        {COGO_TASK_PLANE_OFFSET, "PL", "", false, 42,
         {tokT("A1"), tokT("B22"), tokT("C333"), tokT("D4444"), tokT(plane.c_str())}, 43,
         {tokT("PL"), tokD(140.0625), tokD(260.125), tokD(15.5), tokD(6.75)}},
    };
    RecordingRowT setPointRow{0, -1};
    for (const TaskT& t : tasks)
    {
        a.m_task = t.task;
        a.m_resultPointId1.assignNarrow(t.id1);
        a.m_resultPointId2.assignNarrow(t.id2);
        EXPECT_TRUE(cogoBoxes([&] { EXPECT_TRUE(a.recordTask(t.two)); }).empty()) << t.task;
        ASSERT_EQ(count(t.entryType), 1) << t.task;
        const RecordingRowT entry = lastRow(t.entryType);
        const RecordingRowT result = lastRow(t.resultType);
        EXPECT_EQ(result.row, entry.row + 1) << t.task;
        keep(expect(entry, t.entry), t.entry.size() + 4);
        keep(expect(result, t.result), t.result.size() + 4);
        if (t.task == COGO_TASK_POINT_BY_DISTANCE_OFFSET)
            setPointRow = result;
    }
    // The inverse's result is its only record.
    a.m_task = COGO_TASK_INVERSE;
    EXPECT_TRUE(cogoBoxes([&] { EXPECT_TRUE(a.recordTask(false)); }).empty());
    ASSERT_EQ(count(37), 1);
    keep(expect(lastRow(37),
                {tokT("A1"), tokT("B22"), tokD(0.0625), tokD(33.25), tokD(0.75), tokD(34.5), tokD(2.125)}),
         11);
    // The records with a blank in their label, by their getters.
    FSCogoPlaneOffsetEnterC planeEntry;
    ASSERT_TRUE(planeEntry.load(refOf(lastRow(42))));
    EXPECT_EQ(std::string(planeEntry.getPlanePointId1()), "A1");
    EXPECT_EQ(std::string(planeEntry.getPlanePointId2()), "B22");
    EXPECT_EQ(std::string(planeEntry.getPlanePointId3()), "C333");
    EXPECT_EQ(std::string(planeEntry.getPointId()), "D4444");
    EXPECT_EQ(std::string(planeEntry.getTaskLabel()), plane);
    EXPECT_EQ(planeEntry.getAppId(), COGOApplC::PROGRAM_CODE);
    FSXYResultC setPointResult;
    ASSERT_TRUE(setPointResult.load(refOf(setPointRow)));
    EXPECT_EQ(std::string(setPointResult.getPointId()), "P7");
    EXPECT_EQ(std::string(setPointResult.getTaskLabel()), setPoint);
    EXPECT_EQ(setPointResult.getEasting(), 120.125);
    EXPECT_EQ(setPointResult.getNorthing(), 240.25);
    // The plane task's point staked out: the stake record in its stored
    // order (id, target height, reflector height, distance, height and
    // angle to go).
    for (const auto& [id, v] : std::initializer_list<std::pair<unsigned short, double>>{
             {84, 100.0}, {85, 200.0}, {86, 10.0}, {87, 1.25}, {523, -10.0}, {524, 30.0}})
        m_observation->values[id] = v;
    a.m_task = COGO_TASK_PLANE_OFFSET;
    auto* sto = new COGOStoDlgC(&a);
    ASSERT_TRUE(a.pushDialog(sto));
    draw();
    EXPECT_EQ(cogoBoxes([&] { EXPECT_TRUE(sto->record()); }), std::vector<int>{});
    ASSERT_NE(sto->getAngleToTurn(), INVALID_DOUBLE);
    expected.push_back(expect(lastRow(41), {tokT("PL"), tokD(15.5), tokD(1.25), tokD(sto->getDistanceToGo()),
                                            tokD(sto->getHeightToGo()), tokD(sto->getAngleToTurn())}));
    delete a.popDialog();

    // Each point once, as a fixed point without height, with the task's name
    // as its code (the distance-offset and plane points without one).
    struct FixedT
    {
        const char* id;
        double e, n;
        std::string code;
    };
    const double none = INVALID_DOUBLE;
    const FixedT wanted[] = {{"T1", 110.75, 230.0, traverse},      {"B1", 120.125, 240.25, bb},
                             {"R3", 120.125, 240.25, bd},          {"S1", 120.125, 240.25, dd},
                             {"S2", 130.5, 250.75, dd},            {"F5", 140.0625, 260.125, fp},
                             {"F1", 130.5, 250.75, ""},            {"P7", 120.125, 240.25, setPoint},
                             {"E8", 120.125, 240.25, extension},   {"PL", 130.5, 250.75, ""}};
    FSFixedPointIteratorC points;
    ASSERT_TRUE(points.open("SITE"));
    ASSERT_EQ(points.getCount(), static_cast<int>(std::size(wanted)));
    for (const FixedT& w : wanted)
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        FSFixedPointC point;
        ASSERT_TRUE(point.load(ref));
        EXPECT_EQ(std::string(point.getPointId()), w.id);
        EXPECT_EQ(std::string(point.getCode()), w.code) << w.id;
        EXPECT_EQ(point.getEasting(), w.e) << w.id;
        EXPECT_EQ(point.getNorthing(), w.n) << w.id;
        keep("SITE 2 " + std::to_string(ref.rowId()) + " " +
                 recordcases::join({tokI(18), tokT(w.id), tokI(point.getPointClass()), tokD(w.e), tokD(w.n),
                                    tokD(none), tokT(w.code.c_str())}),
             7);
        points.next();
    }
    // Only the plane task's and the set point's English labels have a blank.
    const int blankLabels = (plane.find(' ') != std::string::npos ? 1 : 0) +
                            (setPoint.find(' ') != std::string::npos ? 2 : 0);
    EXPECT_EQ(withBlanks, blankLabels);

    const char* out = std::getenv("ORLA_COGO_FILES_OUT");
    if (out == nullptr || *out == '\0')
        return;
    namespace fs = std::filesystem;
    const fs::path dir(out);
    m_quill.reset();
    QuillIC::install(nullptr);
    FSStorageC::destroyInstance();
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir, ec)) << ec.message();
    for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().extension() == ".db")
        {
            fs::copy_file(entry.path(), dir / entry.path().filename(), ec);
            ASSERT_FALSE(ec) << ec.message();
        }
    std::ofstream records(dir / "records.txt");
    for (const std::string& line : expected)
        records << line << "\n";
    ASSERT_TRUE(records.good());
}

TEST_F(CogoStoreTest, WhileRecordsGoToTheSerialInterfaceNothingIsAskedDeletedOrWritten)
{
    ASSERT_TRUE(recordFixedPoint("T1", "SITE", 50.0, 60.0, 7.0, "OLD").isValid());
    startCogo();
    fillTaskState();
    ASSERT_EQ(devSetStatus(76, 1), 0);
    const std::size_t before = rows().size();
    m_app->m_resultPointId1.assignNarrow("T1");
    for (COGO_TASK task : {COGO_TASK_TRAVERSE, COGO_TASK_BEARING_BEARING, COGO_TASK_INVERSE,
                           COGO_TASK_DISTANCE_OFFSET, COGO_TASK_PLANE_OFFSET})
    {
        m_app->m_task = task;
        EXPECT_TRUE(cogoBoxes([&] { EXPECT_TRUE(m_app->recordTask(false)); }).empty()) << task;
    }
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_EQ(rows().size(), before);
    const std::vector<FSFixedPointC> fixed = fixedPoints();
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0].getEasting(), 50.0);
}

TEST_F(CogoStoreTest, AnExistingPointIsReplacedOnlyWhenTheOperatorAgreesAllOrNothing)
{
    ASSERT_TRUE(recordFixedPoint("T1", "SITE", 50.0, 60.0, 7.0, "OLD").isValid());
    ASSERT_TRUE(recordFixedPoint("10", "SITE", 1.0, 1.0, 1.0, "").isValid());
    ASSERT_TRUE(recordFixedPoint("11", "SITE", 2.0, 2.0, 2.0, "").isValid());
    startCogo();
    fillTaskState();
    m_app->m_task = COGO_TASK_TRAVERSE;
    auto storeAs = [&](const char* id, bool ok) {
        m_app->m_resultPointId1.assignNarrow(id);
        bool stored = !ok;
        std::vector<int> boxes = cogoBoxes([&] { stored = m_app->recordTask(false); }, 2);
        EXPECT_EQ(stored, ok) << id;
        return boxes;
    };
    auto eastOf = [](const char* id) {
        for (const FSFixedPointC& p : fixedPoints())
            if (std::string(p.getPointId()) == id)
                return p.getEasting();
        return -1.0;
    };
    // Declined (escape answers 0): nothing written, the entry neither.
    EXPECT_EQ(storeAs("T1", false), std::vector<int>{STORE_BOX_OVERWRITE});
    EXPECT_EQ(eastOf("T1"), 50.0);
    EXPECT_EQ(count(44) + count(38), 0);
    // A "*" is refused before anything is asked: 10 and 11 stay.
    EXPECT_EQ(storeAs("1*", false), std::vector<int>{STORE_BOX_BAD_ID});
    EXPECT_EQ(fixedPoints().size(), 3u);
    EXPECT_EQ(count(44) + count(38), 0);
    // A full memory once agreed: rolled back, the old point kept, one box.
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(storeAs("T1", false), (std::vector<int>{STORE_BOX_OVERWRITE, STORE_BOX_MEMORY}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(eastOf("T1"), 50.0);
    EXPECT_EQ(count(44) + count(38), 0);
    // Agreed: the old point replaced, the entry and the result recorded.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(storeAs("T1", true), std::vector<int>{STORE_BOX_OVERWRITE});
    EXPECT_EQ(fixedPoints().size(), 3u);
    EXPECT_EQ(eastOf("T1"), 110.75);
    EXPECT_EQ(count(44), 1);
    EXPECT_EQ(count(38), 1);
}

TEST_F(CogoStoreTest, APointResultIsChosenByTheTaskNotByItsTitle)
{
    startCogo();
    fillTaskState();
    // The title is the English one; the language changes while the result
    // is open.
    m_app->m_taskTitle.loadText(167);
    loadGerman();
    m_app->m_task = COGO_TASK_TRAVERSE;
    m_app->m_resultPointId1.assignNarrow("T1");
    EXPECT_TRUE(cogoBoxes([&] { EXPECT_TRUE(m_app->recordTask(false)); }).empty());
    FSXYResultC result;
    ASSERT_TRUE(result.load(refOf(lastRow(38))));
    const std::string german = storeText(11450);
    EXPECT_EQ(std::string(result.getPointId()), "T1");
    EXPECT_EQ(std::string(result.getTaskLabel()), german);
    EXPECT_EQ(result.getEasting(), 110.75);
    EXPECT_EQ(result.getNorthing(), 230.0);
    const std::vector<FSFixedPointC> fixed = fixedPoints();
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(std::string(fixed[0].getCode()), german);
    // Each task with a point result records its own point; the others and a
    // one-solution intersection without an id store nothing. The member as
    // the task's transaction calls it: written there, committed by it.
    struct CaseT
    {
        COGO_TASK task;
        const char* id;
        bool ok;
        double east;
    };
    const CaseT cases[] = {
        {COGO_TASK_BEARING_BEARING, "R2", true, 120.125}, {COGO_TASK_FOUR_POINTS, "R5", true, 140.0625},
        {COGO_TASK_POINT_BY_DISTANCE_OFFSET, "R7", true, 120.125}, {COGO_TASK_EXTENSION, "R8", true, 120.125},
        {COGO_TASK_BEARING_DISTANCE, "R3", true, 120.125},     {COGO_TASK_BEARING_DISTANCE, "", false, 0},
        {COGO_TASK_INVERSE, "R0", false, 0},                   {COGO_TASK_PLANE_OFFSET, "R9", false, 0},
    };
    for (const CaseT& c : cases)
    {
        m_app->m_task = c.task;
        m_app->m_resultPointId1.assignNarrow(c.id);
        const int before = count(38);
        {
            FSWriteTransactionC whole = beginJobAction(false);
            bool stored = !c.ok;
            EXPECT_TRUE(cogoBoxes([&] { stored = m_app->storePointResult(); }).empty()) << c.task;
            EXPECT_EQ(stored, c.ok) << c.task;
            EXPECT_TRUE(whole.commit());
        }
        EXPECT_EQ(count(38), before + (c.ok ? 1 : 0)) << c.task;
        if (c.ok)
        {
            ASSERT_TRUE(result.load(refOf(lastRow(38))));
            EXPECT_EQ(result.getEasting(), c.east) << c.task;
        }
    }
}

TEST_F(CogoStoreTest, ARefusedEntryOrResultRecordLeavesNoneOfTheTasksRecordsAndSaysSo)
{
    ASSERT_TRUE(recordFixedPoint("T1", "SITE", 50.0, 60.0, 7.0, "OLD").isValid());
    startCogo();
    fillTaskState();
    // The record a failing medium refuses: the entry member's or the result
    // member's, the second of them after the entry and the points.
    struct CaseT
    {
        COGO_TASK task;
        bool two;
        int refused;
    };
    const CaseT cases[] = {
        {COGO_TASK_TRAVERSE, false, 44},          {COGO_TASK_TRAVERSE, false, 38},
        {COGO_TASK_DISTANCE_DISTANCE, true, 47},  {COGO_TASK_DISTANCE_DISTANCE, true, 39},
        {COGO_TASK_DISTANCE_OFFSET, false, 40},   {COGO_TASK_PLANE_OFFSET, false, 42},
        {COGO_TASK_PLANE_OFFSET, false, 43},
    };
    for (const CaseT& c : cases)
    {
        m_app->m_task = c.task;
        // The first point replaces the stored T1 once the operator agrees.
        m_app->m_resultPointId1.assignNarrow("T1");
        m_app->m_resultPointId2.assignNarrow("T2");
        const std::size_t before = rows().size();
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(c.refused)));
        pushKey(KEY_SOFT1);
        bool stored = true;
        EXPECT_EQ(cogoBoxes([&] { stored = m_app->recordTask(c.two); }, 2),
                  (std::vector<int>{STORE_BOX_OVERWRITE, STORE_BOX_MEMORY}))
            << c.task << " " << c.refused;
        allowWrites();
        EXPECT_FALSE(stored) << c.task << " " << c.refused;
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(rows().size(), before) << c.task << " " << c.refused;
        const std::vector<FSFixedPointC> fixed = fixedPoints();
        ASSERT_EQ(fixed.size(), 1u) << c.task << " " << c.refused;
        EXPECT_EQ(std::string(fixed[0].getPointId()), "T1");
        EXPECT_EQ(fixed[0].getEasting(), 50.0);
        EXPECT_EQ(std::string(fixed[0].getCode()), "OLD");
    }
}
} // namespace
