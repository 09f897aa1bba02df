// The plane method of the offsets program over the survey's fixture (real
// boxes, real job files): the input, measuring and result dialogs, the
// points measured and taken, the point search's pick through a double, the
// checks that refuse a computation, the store with its overwrite question,
// the records going to the serial interface and a full memory, the plan in
// the coordinates the plane shows best, and the golden frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeightFixture.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/PlaneOffsetDlgC.h"
#include "app/programs/height/PlaneOffsetMeaDlgC.h"
#include "app/programs/height/PlaneOffsetResultDlgC.h"
#include "app/programs/height/SelectMethodDlgC.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/CheckCal1DlgC.h"
#include "app/services/CheckDist1DlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/CheckValueDlgC.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace heighttest;

// The box expected in place of COGORecordDlgC's when a result is stored while status 76 is 1.
constexpr int PLANE_BOX_SERIAL = 6250;
// A question, unlike the other boxes here: KEY_SOFT1 agrees to the replacement and escape declines
// it.
constexpr int PLANE_BOX_OVERWRITE = 7080;
constexpr int PLANE_BOX_MEMORY = 6700;
// Raised for a result id containing a star, by the result dialog as well as by storeTask.
constexpr int PLANE_BOX_BAD_ID = 6060;
// The row types of the stored task: one row for the points that went in, one for the computed
// result.
constexpr std::uint8_t PLANE_ITEM_ENTRY = 42;
constexpr std::uint8_t PLANE_ITEM_RESULT = 43;

struct PlaneXyzT
{
    double e, n, h;
};

// Does nothing and stays on top until endSearch ends it, which gives a test the time in between to
// look at the program's state.
class PlaneIdleApplC : public UserApplicationC
{};

// The point search as the plane method sees it: notes each search and
// answers the fixed point the test chose, as taken from the list.
class PlaneSearchD : public PointSearchIC
{
public:
    // The outputs are filled in as soon as the search is created and not when it ends. The program
    // takes them up after the idle application has gone.
    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC*, std::int32_t* result, FSRecordRefT* ref,
                                    std::uint8_t programCode, bool, std::uint8_t* entered, std::int16_t startDialog,
                                    bool) override
    {
        char text[64] = {};
        pointId->toNarrow(text, sizeof text);
        texts.push_back(text);
        code = programCode;
        dialog = startDialog;
        // Read before the branch below may overwrite it, because the same variable carries the
        // requested mode in and the outcome back.
        enteredMode = *entered;
        // The answer stays set from one search to the next, so a test that wants a search without
        // a choice has to empty it first.
        if (answer.isValid())
        {
            *ref = answer;
            *result = PointLookupC::KIND_SEARCH_FIXED;
            *entered = 1;
        }
        else
        {
            *result = PointLookupC::KIND_NONE;
        }
        // A new application for each search, handed over to the caller; the double keeps no
        // pointer to it.
        return new PlaneIdleApplC();
    }
    // Every search adds its text here, while the fields below hold what the last one was called
    // with.
    std::vector<std::string> texts;
    std::uint8_t code = 0;
    std::int16_t dialog = -1;
    std::uint8_t enteredMode = 0;
    FSRecordRefT answer;
};

// The EDM settings as the measurement dialog starts them: the codes noted,
// an application that does nothing.
class PlaneSettingsD : public SettingsServicesIC
{
public:
    // The services other than the EDM setup have no part in the measurement dialog's test and
    // create nothing.
    ApplicationC* createSettingsCommonAppl(std::int32_t) override { return nullptr; }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) override
    {
        codes = {first, second};
        return new PlaneIdleApplC();
    }
    void destroySettingsCache() override {}
    std::vector<std::int32_t> codes;
};

// Runs the plane method with the point search replaced by a double. The dialogs and the tests work
// on the same plane data, the one held by the program, so a test can check what a key did or
// prepare points without measuring them.
class PlaneOffsetTest : public HeightFixture
{
protected:
    void SetUp() override
    {
        HeightFixture::SetUp();
        // The installed search is remembered before it is replaced, so that TearDown can put it
        // back.
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
    }
    void TearDown() override
    {
        // The applications go while the search double is still installed. The real search has to
        // be back before this fixture, and with it m_search, is destroyed.
        m_quill.reset();
        QuillIC::install(nullptr);
        PointSearchIC::install(m_realSearch);
        HeightFixture::TearDown();
    }
    // The program over a base application, the plane method chosen.
    void startPlane()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        // Handed over to the QuillC; m_appl stays a plain pointer for running() and plane().
        m_appl = new ChineseOffsetMeasureApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_EQ(topId(), SelectMethodDlgC::DIALOG_ID);
        EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(SelectMethodDlgC::KEY_PLANE)); }).empty());
        ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    }
    // Also false while a search or the EDM settings run above the program.
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // A reference into the running program, so it must not be used once the program has ended.
    OcnPlaneOffsetDataC& plane() { return m_appl->getPlaneData(); }
    // These three casts give null when another dialog is on top; a test checks the top dialog
    // before it relies on one.
    PlaneOffsetDlgC* input() const { return dynamic_cast<PlaneOffsetDlgC*>(top()); }
    PlaneOffsetMeaDlgC* measuring() const { return dynamic_cast<PlaneOffsetMeaDlgC*>(top()); }
    PlaneOffsetResultDlgC* result() const { return dynamic_cast<PlaneOffsetResultDlgC*>(top()); }
    // The boxes the call raised, without the program's dialogs.
    template <class F>
    std::vector<int> planeBoxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        // The method's three dialogs and the selection come back in the same list as the boxes.
        // With their ids dropped, an empty vector means that no message was shown.
        for (int id : boxesOf(call, escapes))
            if (id != SelectMethodDlgC::DIALOG_ID && id != PlaneOffsetDlgC::DIALOG_ID &&
                id != PlaneOffsetMeaDlgC::DIALOG_ID && id != PlaneOffsetResultDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    // Points count from 1 to 4 as in the plane data, the field ids from 0.
    void focusPoint(int number)
    {
        draw();
        ASSERT_TRUE(top()->focusById(PlaneOffsetDlgC::POINT_FIELDS[number - 1]));
        ASSERT_EQ(input()->focusedPoint(), number);
    }
    // The target where the measurement finds it.
    void target(const PlaneXyzT& p)
    {
        // These three slots become the easting, northing and height of the point taken. Status 160
        // at 1 says that a distance is there, without which the measuring dialog refuses to take
        // or record anything.
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        ASSERT_EQ(devSetStatus(160, 1), 0);
    }
    // The focused point measured, recorded and taken.
    void measureFocused(const PlaneXyzT& p)
    {
        // Needs the input dialog on top and an id in the focused point. Afterwards the focus
        // stands on the next point.
        EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }).empty());
        ASSERT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
        target(p);
        EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_MEASURE_RECORD)); }).empty());
        ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    }
    void measureAll(const PlaneXyzT (&points)[4])
    {
        // The focus is set once. Each point taken moves it on by itself, so the loop fills points
        // 1 to 4 in order and would overwrite one point again and again if that step were lost.
        focusPoint(1);
        for (const PlaneXyzT& p : points)
            measureFocused(p);
    }
    // Without an argument no box is expected and the result dialog should follow.
    void compute(std::vector<int> boxes = {})
    {
        EXPECT_EQ(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_COMPUTE)); }), boxes);
    }
    // Needs the result dialog on top. The id goes straight into the dialog's text and is not
    // typed.
    void setResultId(const char* id) { result()->getResultId().assignNarrow(id); }
    std::vector<int> store(int escapes = 3)
    {
        // If the overwrite question comes up, the escapes decline it; a test that wants to agree
        // queues KEY_SOFT1 and calls storeTask itself.
        return planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetResultDlgC::KEY_STORE)); }, escapes);
    }
    static int count(std::uint8_t type)
    {
        int n = 0;
        for (const RecordingRowT& row : rows())
            n += row.type == type ? 1 : 0;
        return n;
    }
    // The fixed points of the job, in record order.
    static std::vector<FSFixedPointC> fixedPoints()
    {
        std::vector<FSFixedPointC> out;
        FSFixedPointIteratorC points;
        // A job that does not open gives an empty list and no failure of its own.
        if (!points.open("SITE"))
            return out;
        // The number is taken once before the loop, and the iterator is moved on after each point
        // has been loaded.
        const int total = points.getCount();
        for (int i = 0; i < total; ++i)
        {
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSFixedPointC point;
            EXPECT_TRUE(point.load(ref));
            out.push_back(point);
            points.next();
        }
        return out;
    }
    // The plane method's measurements (sub-id 0; the orientation's target
    // measurement aside).
    static int planeMeasurements()
    {
        // Both the program code and sub-id 0 are compared, since one of them alone would let other
        // measurements in.
        int n = 0;
        for (const FSMeasurementC& m : measurements())
            n += m.getAppId() == OcnPlaneOffsetDataC::PROGRAM_CODE && m.getAppSubId() == 0 ? 1 : 0;
        return n;
    }
    // The search double's idle application ends: the program starts again.
    void endSearch()
    {
        // The end command is built by hand and run at once on the framework, where it ends the
        // application on top. The test of the EDM settings uses it in the same way.
        ApplCmdC end;
        end.setOperation(nullptr, APPL_OP_END);
        end.setExecutor(m_quill.get());
        end.execute();
    }
    std::vector<int> pick(int number, const FSRecordRefT& ref)
    {
        focusPoint(number);
        // Set before the key is pressed, because the double reads the answer when the search is
        // created.
        m_search.answer = ref;
        return planeBoxes([&] {
            ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_SEARCH));
            // While the search is above, the program has to remember that a pick is awaited;
            // otherwise it could not tell the search's end from another return.
            EXPECT_TRUE(m_appl->isPickPending());
            // Ended inside the call, so that boxes raised while the program takes up the answer
            // are collected too.
            endSearch();
        });
    }

    // Three corners in the plane of height 0 and a point above it: the foot is (3, 4, 0) and the
    // distance 5.
    static constexpr PlaneXyzT FLOOR[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 4, 5}};
    // Three corners in the plane of northing 5, a wall running east-west. The foot of (4, 2, 1) is
    // (4, 5, 1) and the distance 3.
    static constexpr PlaneXyzT WALL[4] = {{0, 5, 0}, {10, 5, 0}, {0, 5, 3}, {4, 2, 1}};

    ChineseOffsetMeasureApplC* m_appl = nullptr;
    PlaneSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};

// Follows one full round: the refused keys, a measurement given up, a take refused, point 1
// measured and taken, the other three measured and recorded in one key press, and the computation.
TEST_F(PlaneOffsetTest, MeasuringTakesEachPointMovesTheFocusOnAndComputesTheFoot)
{
    startPlane();
    expectGoldenFrame("w95_plane_11390");
    // The keys that measure or leave have nothing to work on here.
    for (const std::int32_t key : {KEY_USER1, KEY_USER2, KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
    {
        const int beeps = calls("beepAlarm");
        EXPECT_TRUE(planeBoxes([&] { deliverKey(key); }).empty()) << key;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << key;
        EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID) << key;
    }
    focusPoint(1);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }).empty());
    ASSERT_NE(measuring(), nullptr);
    // The measuring dialog opens with the id of the focused point.
    EXPECT_EQ(narrow(measuring()->getPointId()), narrow(plane().pointId(1)));
    expectGoldenFrame("w95_plane_11048");
    // Escape: nothing taken, the focus where it was.
    EXPECT_TRUE(planeBoxes([&] { deliverKey(KEY_ESC); }).empty());
    ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_TRUE(running());
    EXPECT_EQ(input()->focusedPoint(), 1);
    EXPECT_FALSE(isValidDouble(plane().point(1).getEast()));
    // Take without a measured distance: its box, the dialog stays.
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }).empty());
    // Nothing has been measured since the dialog opened, so there is no distance to take.
    EXPECT_EQ(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_TAKE)); }),
              std::vector<int>{CheckDist1DlgC::BOX_ID});
    EXPECT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
    // Measure, then take: point 1 is the target, the focus moves on.
    target(FLOOR[0]);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_MEASURE)); }).empty());
    EXPECT_TRUE(measuring()->isDistanceMeasured());
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_TAKE)); }).empty());
    ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(input()->focusedPoint(), 2);
    EXPECT_EQ(plane().point(1).getTag(), OcnPlaneOffsetDataC::SOURCE_MEASURED);
    // Taking a point uses its coordinates and writes no measurement. The three points that follow
    // are recorded, which is why the count later is 3 and not 4.
    EXPECT_EQ(planeMeasurements(), 0);
    for (int i = 1; i < 4; ++i)
        measureFocused(FLOOR[i]);
    // After the last point the focus stays where it is and does not wrap round to the first.
    EXPECT_EQ(input()->focusedPoint(), 4);
    EXPECT_EQ(planeMeasurements(), 3);
    compute();
    ASSERT_NE(result(), nullptr);
    EXPECT_NEAR(plane().getResult().getEast(), 3.0, 1e-12);
    EXPECT_NEAR(plane().getResult().getNorth(), 4.0, 1e-12);
    EXPECT_NEAR(plane().getResult().getHeight(), 0.0, 1e-12);
    EXPECT_NEAR(plane().getDistance(), 5.0, 1e-12);
    // A horizontal plane shows its true shape in plan, so the drawing uses easting and northing.
    EXPECT_EQ(result()->getPlanAxes(), PlaneOffsetResultDlgC::AXES_EASTING_NORTHING);
    expectGoldenFrame("w95_plane_11405_floor");
}

// Point 2 is used and not point 1, so that the check at the end also shows that the point being
// measured was remembered while the settings were open.
TEST_F(PlaneOffsetTest, TheEdmSettingsOpenWithCode90AndTheMeasurementIsOnTopWhenTheyEnd)
{
    PlaneSettingsD settings;
    SettingsServicesIC* real = SettingsServicesIC::instance();
    SettingsServicesIC::install(&settings);
    startPlane();
    focusPoint(2);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }).empty());
    ASSERT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_EDM)); }).empty());
    EXPECT_EQ(settings.codes, (std::vector<std::int32_t>{PlaneOffsetMeaDlgC::EDM_PROGRAM_CODE, 0}));
    // The settings application lies above the program now, so the program is not the top one
    // although it is still there.
    EXPECT_FALSE(running());
    planeBoxes([&] { endSearch(); });
    // The double is a local of this test and must no longer be installed when the test returns.
    SettingsServicesIC::install(real);
    // Back: the measurement over the input, each once on the stack.
    ASSERT_TRUE(running());
    EXPECT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
    target(FLOOR[1]);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_MEASURE_RECORD)); }).empty());
    ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(plane().point(2).getEast(), 10.0);
    EXPECT_EQ(input()->focusedPoint(), 3);
    // One take led back to the input, and one escape there ends the program. A dialog stacked
    // twice would still be on top after one of these steps.
    EXPECT_TRUE(planeBoxes([&] { deliverKey(KEY_ESC); }).empty());
    EXPECT_FALSE(running());
}

// One store writes three things: the entry with the ids of the points, the result with the foot
// and the distance, and a fixed point under the result id.
TEST_F(PlaneOffsetTest, StoringWritesTheTaskTheFixedPointAndTheResultThenBackToTheInput)
{
    startPlane();
    measureAll(FLOOR);
    compute();
    ASSERT_NE(result(), nullptr);
    // Without a result id: its box, nothing stored.
    EXPECT_EQ(store(), std::vector<int>{CheckPtDlgC::BOX_ID});
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    setResultId("F1");
    EXPECT_EQ(store(), std::vector<int>{COGORecordDlgC::BOX_ID});
    // After the recorded box the result dialog is gone and the program goes on, ready for the next
    // computation.
    ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_TRUE(running());
    std::vector<RecordingRowT> all = rows();
    FSCogoPlaneOffsetEnterC entry;
    FSCogoPlaneOffsetResultC stored;
    for (const RecordingRowT& row : all)
    {
        if (row.type == PLANE_ITEM_ENTRY)
            ASSERT_TRUE(entry.load(refOf(row)));
        if (row.type == PLANE_ITEM_RESULT)
            ASSERT_TRUE(stored.load(refOf(row)));
    }
    // The ids of the input points are still in the plane data after the store, so the rows can be
    // compared with them.
    EXPECT_EQ(std::string(entry.getPlanePointId1()), narrow(plane().pointId(1)));
    EXPECT_EQ(std::string(entry.getPointId()), narrow(plane().pointId(4)));
    // The record keeps 16 characters of the task's name, so the device text is cut to the same
    // length before the comparison.
    EXPECT_EQ(std::string(entry.getTaskLabel()), textOf(OcnPlaneOffsetDataC::TASK_TEXT).substr(0, 16));
    EXPECT_EQ(entry.getAppId(), OcnPlaneOffsetDataC::PROGRAM_CODE);
    EXPECT_EQ(std::string(stored.getPointId()), "F1");
    EXPECT_EQ(stored.getAppId(), OcnPlaneOffsetDataC::PROGRAM_CODE);
    EXPECT_EQ(stored.getAppSubId(), 0);
    EXPECT_NEAR(stored.getEasting(), 3.0, 1e-12);
    EXPECT_NEAR(stored.getHeight(), 0.0, 1e-12);
    // The offset is the distance of point 4 from the plane.
    EXPECT_NEAR(stored.getOffset(), 5.0, 1e-12);
    // The fixed point: plan position of point 4, no height.
    const std::vector<FSFixedPointC> fixed = fixedPoints();
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(std::string(fixed[0].getPointId()), "F1");
    EXPECT_EQ(fixed[0].getEasting(), 3.0);
    EXPECT_EQ(fixed[0].getNorthing(), 4.0);
    // The result record has the foot's height 0.0, but the fixed point is stored without one and
    // can serve in plan alone.
    EXPECT_FALSE(isValidDouble(fixed[0].getHeight()));
}

// Tries four stores under an id that exists: declined, sent to the serial interface, agreed with a
// full memory, and agreed with room. The old point has to survive the first three unchanged.
TEST_F(PlaneOffsetTest, AnExistingFixedPointIsReplacedOnlyWhenTheOperatorAgreesAndNeverWhileRecordsGoOut)
{
    // Easting 50 marks the old point; after a replacement it would be 3, the easting of the foot.
    ASSERT_TRUE(recordFixedPoint("F1", "SITE", 50.0, 60.0, 7.0, "OLD").isValid());
    startPlane();
    measureAll(FLOOR);
    compute();
    setResultId("F1");
    // Declined: the question comes before anything is written, so the job
    // is as it was, row for row (no entry either).
    const std::vector<RecordingRowT> before = rows();
    EXPECT_EQ(store(), std::vector<int>{PLANE_BOX_OVERWRITE});
    EXPECT_EQ(topId(), PlaneOffsetResultDlgC::DIALOG_ID);
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    EXPECT_EQ(count(PLANE_ITEM_RESULT), 0);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(fixedPoints().size(), 1u);
    EXPECT_EQ(fixedPoints()[0].getEasting(), 50.0);
    // Records to the serial interface: no question, nothing deleted or
    // written, the serial box in place of the recorded one.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(store(), std::vector<int>{PLANE_BOX_SERIAL});
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    EXPECT_EQ(count(PLANE_ITEM_RESULT), 0);
    ASSERT_EQ(fixedPoints().size(), 1u);
    EXPECT_EQ(fixedPoints()[0].getEasting(), 50.0);
    // A full memory once the old point is gone: all rolled back, its box.
    plane().getResultId().assignNarrow("F1");
    FSStorageC::getInstance()->setMemoryFull(true);
    // Queued before the call, this key answers the overwrite question with yes. The box that
    // follows is left to the escapes.
    pushKey(KEY_SOFT1);
    // The order of the two boxes shows that the question was agreed to before the write failed.
    EXPECT_EQ(planeBoxes([&] { EXPECT_FALSE(plane().storeTask()); }, 2),
              (std::vector<int>{PLANE_BOX_OVERWRITE, PLANE_BOX_MEMORY}));
    FSStorageC::getInstance()->setMemoryFull(false);
    ASSERT_EQ(fixedPoints().size(), 1u);
    EXPECT_EQ(fixedPoints()[0].getEasting(), 50.0);
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    EXPECT_EQ(count(PLANE_ITEM_RESULT), 0);
    // Agreed: the old point replaced, with the entry and the result.
    pushKey(KEY_SOFT1);
    // No recorded box here: it belongs to the result dialog's store key, not to storeTask.
    EXPECT_EQ(planeBoxes([&] { EXPECT_TRUE(plane().storeTask()); }, 2), std::vector<int>{PLANE_BOX_OVERWRITE});
    ASSERT_EQ(fixedPoints().size(), 1u);
    EXPECT_EQ(fixedPoints()[0].getEasting(), 3.0);
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 1);
    EXPECT_EQ(count(PLANE_ITEM_RESULT), 1);
}

TEST_F(PlaneOffsetTest, AResultIdWithAStarIsRefusedBeforeAnythingIsAskedOrWritten)
{
    // "1*" must not reach the fixed points as a pattern: 10 and 11 stay.
    ASSERT_TRUE(recordFixedPoint("10", "SITE", 50.0, 60.0, 7.0, "").isValid());
    ASSERT_TRUE(recordFixedPoint("11", "SITE", 51.0, 61.0, 7.0, "").isValid());
    startPlane();
    measureAll(FLOOR);
    compute();
    ASSERT_NE(result(), nullptr);
    setResultId("1*");
    EXPECT_EQ(store(), std::vector<int>{PLANE_BOX_BAD_ID});
    // The dialog stays, so the user can correct the id without computing again.
    EXPECT_EQ(topId(), PlaneOffsetResultDlgC::DIALOG_ID);
    // The shared store refuses it too, whoever calls it.
    plane().getResultId().assignNarrow("1*");
    EXPECT_EQ(planeBoxes([&] { EXPECT_FALSE(plane().storeTask()); }), std::vector<int>{PLANE_BOX_BAD_ID});
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    EXPECT_EQ(count(PLANE_ITEM_RESULT), 0);
    const std::vector<FSFixedPointC> fixed = fixedPoints();
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(std::string(fixed[0].getPointId()), "10");
    EXPECT_EQ(std::string(fixed[1].getPointId()), "11");
}

// The record key has to check the distance before it does either of its two jobs, writing the
// measurement and taking the point.
TEST_F(PlaneOffsetTest, RecordWithoutADistanceRecordsAndTakesNothingAndStays)
{
    startPlane();
    focusPoint(1);
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }).empty());
    ASSERT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
    // An older target position the device still holds must not be taken.
    m_observation->values[81] = 7.0;
    m_observation->values[82] = 8.0;
    m_observation->values[83] = 9.0;
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_RECORD)); }),
              std::vector<int>{CheckDist1DlgC::BOX_ID});
    EXPECT_EQ(topId(), PlaneOffsetMeaDlgC::DIALOG_ID);
    EXPECT_FALSE(isValidDouble(plane().point(1).getEast()));
    EXPECT_EQ(planeMeasurements(), 0);
    // With a distance it records and takes.
    target({3.0, 4.0, 5.0});
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetMeaDlgC::KEY_RECORD)); }).empty());
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(plane().point(1).getEast(), 3.0);
    EXPECT_EQ(planeMeasurements(), 1);
}

// Leaving the result gives up its id but keeps the four points, so the computation can be repeated
// without measuring again.
TEST_F(PlaneOffsetTest, EscapeInTheResultGoesBackToTheInputWithoutStoring)
{
    startPlane();
    measureAll(FLOOR);
    compute();
    ASSERT_NE(result(), nullptr);
    setResultId("F9");
    EXPECT_TRUE(planeBoxes([&] { deliverKey(KEY_ESC); }).empty());
    EXPECT_TRUE(running());
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(count(PLANE_ITEM_ENTRY), 0);
    EXPECT_TRUE(fixedPoints().empty());
    // The points stay: the result again at once.
    compute();
    EXPECT_EQ(topId(), PlaneOffsetResultDlgC::DIALOG_ID);
    // The F9 entered before is gone, so the new result cannot be stored under it unnoticed.
    EXPECT_TRUE(narrow(plane().getResultId()).empty());
}

// The refusals are reached in turn by changing the same four points: one missing, then three on a
// line, then all on one spot. Each has a box of its own, and after each the input dialog is still
// on top.
TEST_F(PlaneOffsetTest, ComputeRefusesMissingIdenticalAndCollinearPointsAndAnEditedIdClearsItsPoint)
{
    startPlane();
    measureAll(FLOOR);
    // An edited id: the point it named is gone.
    focusPoint(2);
    // Built by hand to stand for an edit finished in the second point's field. The dialog acts on
    // the command's target, so that has to be the field itself.
    CommandC* edited = new UserDlgCmdC(0, -1);
    AdgetC* field = findAdget(PlaneOffsetDlgC::POINT_FIELDS[1]);
    ASSERT_NE(field, nullptr);
    edited->setTarget(field);
    top()->filterCommand(edited);
    delete edited;
    EXPECT_FALSE(isValidDouble(plane().point(2).getEast()));
    EXPECT_FALSE(isValidDouble(plane().point(2).getNorth()));
    // The edit leaves the height at 0.0 and not invalid, so a point is known to be missing by its
    // easting and northing.
    EXPECT_EQ(plane().point(2).getHeight(), 0.0);
    compute({CheckValueDlgC::BOX_ID});
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    // Softkey 11400 does nothing.
    EXPECT_TRUE(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_NONE)); }).empty());
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    // Collinear: no plane.
    plane().setInputPoint(2, 10.0, 0.0, 0.0, 2);
    plane().setInputPoint(3, 20.0, 0.0, 0.0, 2);
    compute({COGOCalDlgC::BOX_ID});
    // Four points on one spot.
    for (int i = 1; i <= 4; ++i)
        plane().setInputPoint(i, 1.0, 2.0, 3.0 + 0.0002 * i, 2);
    compute({RepMsgPointIdenticalDlgC::BOX_ID});
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    // Measuring a point without an id: its box, no measurement dialog.
    plane().pointId(3).clear();
    focusPoint(3);
    EXPECT_EQ(planeBoxes([&] { ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_MEASURE)); }),
              std::vector<int>{CheckPtDlgC::BOX_ID});
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
}

// Three outcomes of a pick are tried: a complete point is taken, one without height is refused and
// changes nothing, and one that coincides with a point already there clears both.
TEST_F(PlaneOffsetTest, APickedPointIsTakenWithItsSourceOnlyWithAllCoordinatesAndCoincidingOnesAreCleared)
{
    const FSRecordRefT a = recordFixedPoint("FA", "SITE", 100.0, 200.0, 10.0, "");
    // Ten metres from FA, so the missing height is the one thing that can get this point refused.
    const FSRecordRefT noHeight = recordFixedPoint("NOH", "SITE", 110.0, 200.0, INVALID_DOUBLE, "");
    ASSERT_TRUE(a.isValid());
    ASSERT_TRUE(noHeight.isValid());
    startPlane();
    // Search for the focused id, program code 125, the list first.
    EXPECT_TRUE(pick(1, a).empty());
    ASSERT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    EXPECT_EQ(m_search.code, OcnPlaneOffsetDataC::PROGRAM_CODE);
    EXPECT_EQ(m_search.dialog, 0);
    EXPECT_EQ(m_search.enteredMode, 0);
    EXPECT_EQ(narrow(plane().pointId(1)), "FA");
    EXPECT_EQ(plane().point(1).getEast(), 100.0);
    EXPECT_EQ(plane().point(1).getHeight(), 10.0);
    EXPECT_EQ(plane().point(1).getTag(), 1);
    EXPECT_FALSE(m_appl->isPickPending());
    // Taken: the focus moved on.
    EXPECT_EQ(input()->focusedPoint(), 2);
    // No height: its box, the input point as it was.
    const std::string before = narrow(plane().pointId(2));
    EXPECT_EQ(pick(2, noHeight), std::vector<int>{COGOBadCrdDlgC::BOX_ID});
    EXPECT_EQ(narrow(plane().pointId(2)), before);
    EXPECT_FALSE(isValidDouble(plane().point(2).getEast()));
    EXPECT_EQ(input()->focusedPoint(), 2);
    // The same point again for point 2: both cleared after the box.
    EXPECT_EQ(pick(2, a), std::vector<int>{CheckCal1DlgC::BOX_ID});
    // The point taken earlier is cleared as well as the new one. Here the height becomes invalid
    // too, unlike after an edited id.
    for (const int number : {1, 2})
    {
        EXPECT_TRUE(narrow(plane().pointId(number)).empty()) << number;
        EXPECT_FALSE(isValidDouble(plane().point(number).getEast())) << number;
        EXPECT_FALSE(isValidDouble(plane().point(number).getHeight())) << number;
    }
    // The list of all points, and the coordinate entry first (mode 1).
    focusPoint(3);
    // An empty answer lets the next two searches end without a choice, so that they show how they
    // were started and leave the points alone.
    m_search.answer = FSRecordRefT::empty();
    planeBoxes([&] {
        ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_LIST));
        endSearch();
    });
    // The list key searches with a star whatever id the focused point has.
    EXPECT_EQ(m_search.texts.back(), "*");
    planeBoxes([&] {
        ASSERT_TRUE(pressSoftkey(PlaneOffsetDlgC::KEY_ENTER));
        endSearch();
    });
    EXPECT_EQ(m_search.dialog, 8315);
    EXPECT_EQ(m_search.enteredMode, 1);
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
}

// The wall's normal points along northing, so in easting and northing it would shrink to a line.
// The drawing takes easting and height instead.
TEST_F(PlaneOffsetTest, AWallRunningEastWestIsDrawnInEastingAndHeight)
{
    startPlane();
    measureAll(WALL);
    compute();
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->getPlanAxes(), PlaneOffsetResultDlgC::AXES_EASTING_HEIGHT);
    const ReflectorPositionAdgC& graphic = result()->getGraphic();
    // The triangle closed, the foot (4, 5, 1) at (easting, height) = (4, 1).
    ASSERT_EQ(graphic.getLinePointCount(), 4);
    EXPECT_EQ(graphic.getLinePoints()[3].point.getEast(), graphic.getLinePoints()[0].point.getEast());
    // Slot 2 is the third corner (0, 5, 3), drawn at (0, 3). In the drawing getNorth() holds the
    // height, and the northing 5 is dropped.
    EXPECT_EQ(graphic.getSlotPoints()[2].getEast(), 0.0);
    EXPECT_EQ(graphic.getSlotPoints()[2].getNorth(), 3.0);
    ASSERT_EQ(graphic.getResultPointCount(), 1);
    EXPECT_NEAR(graphic.getResultPoints()[0].getEast(), 4.0, 1e-12);
    EXPECT_NEAR(graphic.getResultPoints()[0].getNorth(), 1.0, 1e-12);
    // The tag marks the foot as computed, apart from the points measured or picked.
    EXPECT_EQ(graphic.getResultPoints()[0].getTag(), OcnPlaneOffsetDataC::SOURCE_COMPUTED);
    EXPECT_FALSE(graphic.isFrameShown());
    expectGoldenFrame("w95_plane_11405_wall");
}

TEST_F(PlaneOffsetTest, GoldenFramesOfTheBoxes)
{
    startPlane();
    // The boxes are built directly and compared one by one; the program beneath them needs no
    // points for that.
    COGORecordDlgC recorded;
    expectGoldenBoxFrame("w95_plane_box_11095", recorded);
    COGOCalDlgC calculation;
    expectGoldenBoxFrame("w95_plane_box_11105", calculation);
    CheckCal1DlgC coincide;
    expectGoldenBoxFrame("w95_plane_box_11372", coincide);
    RepMsgPointIdenticalDlgC identical;
    expectGoldenBoxFrame("w95_plane_box_15711", identical);
}
} // namespace
