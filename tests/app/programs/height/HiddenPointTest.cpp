// The hidden point over the survey's fixture (real boxes, real job files):
// the two reflectors measured and recorded, the tip stored, the paths a
// user meets when something is wrong (reflectors too close, out of
// tolerance, records going to the serial interface, an empty point id, a
// rod value out of order, a fixed EDM mode), the exit question and the
// values the measurement dialogs hold while they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeightFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipEdmSettingsT.h"
#include "app/programs/height/HipMeasDlgC.h"
#include "app/programs/height/HipOutOfToleranceDlgC.h"
#include "app/programs/height/HipRecResultC.h"
#include "app/programs/height/HipResultDlgC.h"
#include "app/programs/height/HipRodInputWarningDlgC.h"
#include "app/programs/height/HipRodSettingsT.h"
#include "app/programs/height/HipSamePointDlgC.h"
#include "app/programs/height/HipSetRodDlgC.h"
#include "app/programs/height/SureToTermDataLostDlgC.h"
#include "app/storage/FSHipTargetC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
using namespace heighttest;

// Boxes these tests know by number: 6060 when a point is recorded without an id, 6250 when records
// go to the serial interface, 6260 when a fixed EDM mode is changed, 1910 when the constant of a
// predefined reflector is edited.
constexpr int HIP_BOX_POINT_ID = 6060;
constexpr int HIP_BOX_SERIAL = 6250;
constexpr int HIP_BOX_FIXED = 6260;
constexpr int HIP_BOX_CONSTANT = 1910;

// The real status pool, answering "fixed" for the statuses named.
class HipStatusesD : public StatusPoolIC
{
public:
    // Keeps the pointer without owning it, so the real pool has to outlive this object.
    explicit HipStatusesD(StatusPoolIC* real) : m_real(real) {}
    short getStatus(unsigned short id, short& value) override { return m_real->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override { return m_real->setStatus(id, value); }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        const short result = m_real->getStatusInfo(id, maximum, readable, writable, fixed);
        // Or-ed onto the real answer: a status the real pool already calls fixed stays fixed, and
        // `fixedId` can add one but not release one.
        fixed = fixed || id == fixedId;
        return result;
    }
    // Set before the rod settings open. A test that needs a fixed EDM mode puts 161 here.
    unsigned short fixedId = 0;

private:
    StatusPoolIC* m_real;
};

// The instrument with a reflectorless EDM (property 17) when asked.
class HipUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // Property 17 comes from the flag alone, whatever the base double would say; other properties
    // pass through. The flag is read at the call, so it has to be set before the program asks.
    bool hasProperty(int id) override { return id == 17 ? reflectorless : entry::UtilityD::hasProperty(id); }
    bool reflectorless = false;
};

// Drives the program through keys and softkeys and reads the outcome from the top dialog, the
// boxes raised, the settings texts 76 and 77 and the rows of the job. A test sets its statuses and
// values first, then calls startProgram, then measureRod or aimAt with a key of its own.
class HiddenPointTest : public HeightFixture
{
protected:
    void SetUp() override
    {
        HeightFixture::SetUp();
        // Taken before the wrapper is installed. Afterwards instance() would give the wrapper, and
        // TearDown would put that back instead of the real pool.
        m_realStatuses = StatusPoolIC::instance();
        m_statuses = std::make_unique<HipStatusesD>(m_realStatuses);
        StatusPoolIC::install(m_statuses.get());
        SystemUtilityIC::install(&m_hipUtility);
        ASSERT_EQ(devSetStatus(110, 0), 0);
        // The common starting point, text 76 "03000001000000100". Tests that save nothing compare
        // against exactly this text.
        ASSERT_TRUE(writeRod(1.0, 3.0, 0.01));
        // The stored EDM settings start out as a copy of the device's, so they ask for no other
        // mode or reflector until a test changes one side.
        HipEdmSettingsT edm;
        readDeviceEdmSettings(edm);
        ASSERT_TRUE(writeHipEdmSettings(edm));
    }
    void TearDown() override
    {
        // The quill goes first, while the pools and doubles its applications may still call on
        // their way out are installed. The real status pool has to be back before the fixture's
        // members, and with them the wrapper, are destroyed.
        m_quill.reset();
        QuillIC::install(nullptr);
        SystemUtilityIC::install(&m_utility);
        StatusPoolIC::install(m_realStatuses);
        HeightFixture::TearDown();
    }
    static bool writeRod(double spacing, double rod, double tolerance)
    {
        HipRodSettingsT settings;
        settings.prismSpacing = spacing;
        settings.rodLength = rod;
        settings.tolerance = tolerance;
        return writeRodSettings(settings);
    }
    // The program over a base application, started from the function-key
    // menu: 3200 on top.
    void startProgram(std::int32_t startFlag = HiddenPointApplC::START_FUNCTION_MENU)
    {
        // The quill is installed before an application starts on it. The base application lies
        // underneath so that something is left on the stack when the program ends. Neither
        // application is deleted here: both are handed over to the quill.
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        m_base = new UserApplicationC();
        ASSERT_EQ(m_quill->startApplication(m_base), 0);
        m_appl = new HiddenPointApplC(startFlag);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    }
    // Compares addresses only and never follows m_appl, so it may be asked after the program has
    // ended. It does need a live m_quill.
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // The current point (81 to 83) the observation gives, a distance
    // measured to it (status 160).
    void aimAt(double e, double n, double h)
    {
        // Only prepares the next reading: nothing is measured until a key is delivered. Value 33
        // is left alone, so a test without target heights sets it separately.
        ASSERT_EQ(devSetStatus(160, 1), 0);
        m_observation->values[81] = e;
        m_observation->values[82] = n;
        m_observation->values[83] = h;
    }
    // The boxes the call raised, without the program's dialogs.
    template <class F>
    std::vector<int> hipBoxes(F call, int escapes = 3)
    {
        // boxesOf lists opened dialogs along with the boxes, so the program's five dialog ids are
        // dropped and the rest keep their order. A call expected to raise nothing therefore gives
        // an empty list even if it changed the dialog. `escapes` goes on to boxesOf; a test that
        // queues its own answer passes 0.
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (id != HipMeasDlgC::FIRST_DIALOG && id != HipMeasDlgC::SECOND_DIALOG &&
                id != HipOutOfToleranceDlgC::DIALOG_ID && id != HipResultDlgC::DIALOG_ID &&
                id != HipSetRodDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    // The first reflector at (10, 20, 3), the second `spacing` along a
    // tilted unit direction, each measured and recorded with key 26.
    void measureRod(double spacing)
    {
        // Needs the first-reflector dialog on top. The direction (0.6, -0.48, 0.64) has length 1,
        // since 0.36 + 0.2304 + 0.4096 = 1, so `spacing` is the true distance: 1.0 puts the second
        // reflector at (10.6, 19.52, 3.64). Where the second key leads is left to the caller,
        // because it depends on the spacing.
        aimAt(10.0, 20.0, 3.0);
        hipBoxes([&] { deliverKey(KEY_TRIGGER_1); });
        ASSERT_EQ(topId(), HipMeasDlgC::SECOND_DIALOG);
        aimAt(10.0 + 0.6 * spacing, 20.0 - 0.48 * spacing, 3.0 + 0.64 * spacing);
        m_boxes = hipBoxes([&] { deliverKey(KEY_TRIGGER_1); });
    }
    // The program's measurements (the orientation's target measurement,
    // sub-id 5, aside).
    int measurementsOf98() const
    {
        int n = 0;
        for (const FSMeasurementC& m : measurements())
            n += m.getAppId() == HiddenPointApplC::PROGRAM_CODE && m.getAppSubId() == 0 ? 1 : 0;
        return n;
    }
    static std::vector<FSHipTargetC> hipTargets()
    {
        // Loads the targets back from the job's rows. A row that fails to load fails the test but
        // is still added, so the size remains the number of rows.
        std::vector<FSHipTargetC> out;
        for (const RecordingRowT& row : rows())
            if (row.type == FS_ITEM_HIDDEN_POINT_TARGET)
            {
                FSHipTargetC target;
                EXPECT_TRUE(target.load(refOf(row)));
                out.push_back(target);
            }
        return out;
    }
    // These three give null when another dialog is on top, so check topId() before using them, and
    // ask again after a step that may have changed the dialog.
    HipSetRodDlgC* rod() const { return dynamic_cast<HipSetRodDlgC*>(top()); }
    HipResultDlgC* result() const { return dynamic_cast<HipResultDlgC*>(top()); }
    HipMeasDlgC* meas() const { return dynamic_cast<HipMeasDlgC*>(top()); }
    // The rod settings from 3200's settings softkey.
    void openRodSettings()
    {
        ASSERT_TRUE(pressSoftkey(HipMeasDlgC::KEY_SETTINGS));
        ASSERT_EQ(topId(), HipSetRodDlgC::DIALOG_ID);
    }

    StatusPoolIC* m_realStatuses = nullptr;
    std::unique_ptr<HipStatusesD> m_statuses;
    // Shares the log of the base fixture's doubles, which is built before this member.
    HipUtilityD m_hipUtility{m_doubles.log};
    UserApplicationC* m_base = nullptr;
    HiddenPointApplC* m_appl = nullptr;
    // Boxes from the second key of measureRod; those of the first key are not kept.
    std::vector<int> m_boxes;
};

TEST_F(HiddenPointTest, TwoReflectorsGiveTheTipAndRecordStoresItAndEnds)
{
    startProgram();
    expectGoldenFrame("w92_hidden_point_3200");
    // The measured spacing equals the one set, so the second key leads straight to the result,
    // with neither a box nor the tolerance question.
    measureRod(1.0);
    EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
    ASSERT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    expectGoldenFrame("w92_hidden_point_3230");
    EXPECT_EQ(measurementsOf98(), 2);
    // Rod 3.0 over a spacing of 1.0: three times the difference from the first.
    EXPECT_NEAR(result()->getEasting(), 10.0 + 1.8, 1e-9);
    EXPECT_NEAR(result()->getNorthing(), 20.0 - 1.44, 1e-9);
    EXPECT_NEAR(result()->getHeight(), 3.0 + 1.92, 1e-9);
    FixStringT code;
    code.assignNarrow("TREE");
    result()->setCode(code);
    // Read before recording: the softkey ends the program, and its result dialog goes with it.
    const std::string id = narrow(result()->getPointId());
    EXPECT_EQ(hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipResultDlgC::KEY_RECORD_END)); }),
              std::vector<int>{HipRecResultC::BOX_ID});
    EXPECT_FALSE(running());
    const std::vector<FSHipTargetC> stored = hipTargets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::string(stored[0].getPointId()), id);
    EXPECT_EQ(std::string(stored[0].getCode()), "TREE");
    EXPECT_EQ(stored[0].getAppId(), HiddenPointApplC::PROGRAM_CODE);
    EXPECT_NEAR(stored[0].getEasting(), 11.8, 1e-9);
    EXPECT_NEAR(stored[0].getHeight(), 4.92, 1e-9);
}

// Measuring without a station height (no target height, 83): each
// reflector's height difference (33) stands in, and the tip's height is
// relative to the station as theirs are.
TEST_F(HiddenPointTest, WithoutAStationHeightTheHeightDifferencesGiveTheTipHeight)
{
    startProgram();
    aimAt(10.0, 20.0, INVALID_DOUBLE);
    m_observation->values[33] = -1.5;
    EXPECT_TRUE(hipBoxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    ASSERT_EQ(topId(), HipMeasDlgC::SECOND_DIALOG);
    aimAt(10.6, 19.52, INVALID_DOUBLE);
    // The difference grows by 0.64, the same tilt as in measureRod, so the tip comes out at -1.5 +
    // 3 * 0.64 = 0.42. Easting and northing follow as usual: 10 + 3 * 0.6 = 11.8 and 20 - 3 * 0.48
    // = 18.56.
    m_observation->values[33] = -1.5 + 0.64;
    EXPECT_TRUE(hipBoxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    ASSERT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    EXPECT_NEAR(result()->getEasting(), 11.8, 1e-9);
    EXPECT_NEAR(result()->getNorthing(), 18.56, 1e-9);
    EXPECT_NEAR(result()->getHeight(), -1.5 + 1.92, 1e-9);
}

TEST_F(HiddenPointTest, FromTheOffsetsProgramTheTitlesSaySo)
{
    // Only the start flag differs from the other tests; both the measurement and the result dialog
    // take their title from it.
    startProgram(HiddenPointApplC::START_OFFSETS);
    EXPECT_EQ(narrow(meas()->getTitle()), textOf(HipMeasDlgC::TITLE_OFFSETS));
    measureRod(1.0);
    ASSERT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    EXPECT_EQ(narrow(result()->getTitle()), textOf(HipResultDlgC::TITLE_OFFSETS));
}

TEST_F(HiddenPointTest, ReflectorsTooCloseShowTheirBoxAndRecordNothing)
{
    startProgram();
    // 0.02 lies below the smallest usable spacing: 0.03 is still refused, 0.0301 is taken. The
    // first reflector was already recorded, hence one measurement, and the second dialog stays
    // open for another try.
    measureRod(0.02);
    EXPECT_EQ(m_boxes, std::vector<int>{HipSamePointDlgC::BOX_ID});
    EXPECT_EQ(topId(), HipMeasDlgC::SECOND_DIALOG);
    EXPECT_EQ(m_appl->getCalc().getMeasuredSpacing(), 0.0);
    EXPECT_EQ(measurementsOf98(), 1);
    // A box built apart from the program, for its frame alone.
    HipSamePointDlgC box;
    expectGoldenBoxFrame("w92_hidden_point_box_3250", box);
}

TEST_F(HiddenPointTest, OutOfToleranceAsksAndEitherAcceptsOrStartsAgain)
{
    startProgram();
    // The difference is the set spacing minus the measured one: 1.0 - 1.0105 = -0.0105. The
    // tolerance of 0.01 is widened by half a shown unit, so 1.0100 would pass while 1.0105 is just
    // out.
    measureRod(1.0105);
    ASSERT_EQ(topId(), HipOutOfToleranceDlgC::DIALOG_ID);
    auto* asked = dynamic_cast<HipOutOfToleranceDlgC*>(top());
    EXPECT_NEAR(asked->getTolerance(), 0.01, 1e-12);
    EXPECT_NEAR(asked->getDifference(), -0.0105, 1e-9);
    expectGoldenFrame("w92_hidden_point_3242");
    // The function-key menu is refused here.
    const int beeps = calls("beepAlarm");
    // Refused means one alarm beep and the same dialog still on top; the beeps are counted from
    // before the key.
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(topId(), HipOutOfToleranceDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(HipOutOfToleranceDlgC::KEY_ACCEPT));
    EXPECT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    // A new point from the result: both reflectors dropped.
    hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipResultDlgC::KEY_RECORD_NEW)); });
    // Recording with "new" goes back to the first reflector with the calculation emptied, which is
    // what lets measureRod run a second time.
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_FALSE(m_appl->getCalc().getMeasuredPoint(0).isComplete());
    measureRod(1.0105);
    ASSERT_TRUE(pressSoftkey(HipOutOfToleranceDlgC::KEY_REJECT));
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_FALSE(m_appl->getCalc().getMeasuredPoint(1).isComplete());
    // The one target is the accepted point stored by KEY_RECORD_NEW; the rejected rod left none.
    EXPECT_EQ(hipTargets().size(), 1u);
}

TEST_F(HiddenPointTest, MeasureTakesTheReflectorUnrecordedAndRecordTakesItAgain)
{
    startProgram();
    aimAt(10.0, 20.0, 3.0);
    hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipMeasDlgC::KEY_MEASURE)); });
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_TRUE(m_appl->getCalc().getMeasuredPoint(0).isComplete());
    EXPECT_EQ(measurementsOf98(), 0);
    // A different easting, so that the check below tells the recorded reading (11) from the one
    // only measured (10).
    aimAt(11.0, 20.0, 3.0);
    hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipMeasDlgC::KEY_RECORD)); });
    EXPECT_EQ(topId(), HipMeasDlgC::SECOND_DIALOG);
    EXPECT_EQ(measurementsOf98(), 1);
    EXPECT_EQ(m_appl->getCalc().getMeasuredPoint(0).easting, 11.0);
    expectGoldenFrame("w92_hidden_point_3201");
    // Record without a distance: its box, nothing taken.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipMeasDlgC::KEY_RECORD)); }), std::vector<int>{6080});
    EXPECT_EQ(topId(), HipMeasDlgC::SECOND_DIALOG);
    EXPECT_EQ(measurementsOf98(), 1);
}

TEST_F(HiddenPointTest, RecordsToTheSerialInterfaceShowTheirBoxAndStoreNothing)
{
    startProgram();
    measureRod(1.0);
    ASSERT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    // Switched after both reflectors are recorded, so only the tip's record is affected. The
    // program still moves on to the next point although no target was stored.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(hipBoxes([&] { ASSERT_TRUE(pressSoftkey(HipResultDlgC::KEY_RECORD_NEW)); }),
              std::vector<int>{HIP_BOX_SERIAL});
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_TRUE(hipTargets().empty());
    ASSERT_EQ(devSetStatus(76, 0), 0);
}

TEST_F(HiddenPointTest, AnEmptyPointIdStoresNothing)
{
    startProgram();
    measureRod(1.0);
    // Both record keys have to refuse. A refusal leaves the result dialog on top, so the second
    // round can use it again.
    for (const std::int16_t key : {HipResultDlgC::KEY_RECORD_END, HipResultDlgC::KEY_RECORD_NEW})
    {
        // Emptied after the activation that filled it.
        result()->setPointId(FixStringT());
        EXPECT_EQ(hipBoxes([&] { ASSERT_TRUE(pressSoftkey(key)); }), std::vector<int>{HIP_BOX_POINT_ID}) << key;
        EXPECT_EQ(topId(), HipResultDlgC::DIALOG_ID);
    }
    EXPECT_TRUE(hipTargets().empty());
}

TEST_F(HiddenPointTest, UserKeysRefuseTheToggleTheHiddenPointAndTracking)
{
    startProgram();
    for (const std::int32_t function : {0, 9, 11})
    {
        m_keys.function = function;
        // Reset in each round, so that a function that ran after all would show.
        m_keys.ran = -1;
        const int beeps = calls("beepAlarm");
        EXPECT_TRUE(hipBoxes([&] { deliverKey(KEY_USER1); }).empty());
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << function;
        EXPECT_EQ(m_keys.ran, -1) << function;
        EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    }
    // The counterpart: 5 is not among the refused functions, so it runs and is given this
    // program's code.
    m_keys.function = 5;
    deliverKey(KEY_USER2);
    EXPECT_EQ(m_keys.ran, 5);
    EXPECT_EQ(m_keys.ranCode, HiddenPointApplC::PROGRAM_CODE);
}

TEST_F(HiddenPointTest, TheMenuOverTheDialogGivesTheReflectorHeightAndOffsetsBack)
{
    // Set before the start: while it measures, the program works with a reflector height of 0 and
    // status 168 off, and has to know the user's values to give them back.
    ASSERT_EQ(devSetSysValue(87, 1.3, false), 0);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    startProgram();
    EXPECT_EQ(value(87), 0.0);
    EXPECT_EQ(status(168), 0);
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), HiddenPointApplC::FNC_DIALOG);
    EXPECT_EQ(value(87), 1.3);
    EXPECT_EQ(status(168), 1);
    // Another application above: the dialog leaves the stack and comes back.
    m_quill->startApplication(new UserApplicationC());
    // Still the user's height while another application is on top. Once that ends, the program's
    // own dialog returns, not the menu, and the zeros are in force again.
    EXPECT_EQ(value(87), 1.3);
    m_quill->endApplication();
    ASSERT_TRUE(running());
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_EQ(value(87), 0.0);
    EXPECT_EQ(status(168), 0);
    // Ended: the reflector height as before.
    hipBoxes([&] { deliverKey(KEY_ESC); });
    EXPECT_FALSE(running());
    EXPECT_EQ(value(87), 1.3);
}

struct HipEscapeCaseT
{
    const char* what;
    int state;        // 1 first, 2 second, 5 rod settings
    std::int32_t key; // the answer to box 6380
    // Empty where leaving is not questioned; `key` is then not used.
    std::vector<int> boxes;
    bool stays;
    // Looked at only where the program stays.
    std::int16_t top;
};

TEST_F(HiddenPointTest, EscapeAsksOnlyWhereSomethingIsLost)
{
    // In the box, KEY_SOFT1 says yes and KEY_SOFT4 no. Leaving the first reflector loses nothing
    // and is not asked. In the rod settings "yes" drops the entries and returns to the
    // measurement, but does not end the program.
    const HipEscapeCaseT cases[] = {
        {"first reflector", 1, KEY_ESC, {}, false, 0},
        {"second reflector, no", 2, KEY_SOFT4, {SureToTermDataLostDlgC::BOX_ID}, true, HipMeasDlgC::SECOND_DIALOG},
        {"second reflector, yes", 2, KEY_SOFT1, {SureToTermDataLostDlgC::BOX_ID}, false, 0},
        {"rod settings, yes", 5, KEY_SOFT1, {SureToTermDataLostDlgC::BOX_ID}, true, HipMeasDlgC::FIRST_DIALOG},
        {"rod settings, no", 5, KEY_SOFT4, {SureToTermDataLostDlgC::BOX_ID}, true, HipSetRodDlgC::DIALOG_ID},
    };
    for (const HipEscapeCaseT& c : cases)
    {
        startProgram();
        aimAt(10.0, 20.0, 3.0);
        if (c.state == 2)
            hipBoxes([&] { deliverKey(KEY_TRIGGER_1); });
        const DialogAdgC* first = top();
        if (c.state == 5)
        {
            openRodSettings();
            // Writing the shown value and calling the handler stands for an entry by the user. The
            // accepted 2.5 is an unsaved change, which makes escape ask; had it been saved, text
            // 76 would begin with 02500.
            rod()->shownValue(HipSetRodDlgC::ROD_FIELD) = 2.5;
            rod()->onRodValue(HipSetRodDlgC::ROD_FIELD);
        }
        // Queued before the escape, because the box is answered inside that call. Without an
        // expected box nothing is queued, so no key is left over for the next case.
        if (!c.boxes.empty())
            pushKey(c.key);
        EXPECT_EQ(hipBoxes([&] { deliverKey(KEY_ESC); }, 0), c.boxes) << c.what;
        EXPECT_EQ(running(), c.stays) << c.what;
        if (c.stays)
            EXPECT_EQ(topId(), c.top) << c.what;
        // The rod settings left: the same first-reflector dialog again.
        if (c.state == 5 && c.top == HipMeasDlgC::FIRST_DIALOG)
            EXPECT_EQ(top(), first) << c.what;
        // Nothing saved from the rod settings.
        EXPECT_EQ(text(76), "03000001000000100") << c.what;
        // Ended here and not by the next startProgram, whose assignment would build the new quill
        // before destroying the old one.
        m_quill.reset();
    }
    SureToTermDataLostDlgC box;
    expectGoldenBoxFrame("w92_hidden_point_box_6380", box);
}

struct HipRodEntryCaseT
{
    std::int16_t field;
    double entered;
    bool accepted;
};

TEST_F(HiddenPointTest, RodValuesAreCheckedAgainstEachOtherAsEntered)
{
    // Each case starts from 1.0, 3.0 and 0.01. The rod has to be longer than the spacing, so 3.0
    // against 3.0 and 1.0 against 1.0 are refused, although readRodSettings takes equal lengths.
    // The limits themselves are refused too (spacing 0.1, rod 100, tolerance 10), while a
    // tolerance of 0 is allowed.
    const HipRodEntryCaseT cases[] = {
        {HipSetRodDlgC::SPACING_FIELD, 3.0, false}, {HipSetRodDlgC::ROD_FIELD, 1.0, false},
        {HipSetRodDlgC::SPACING_FIELD, 0.1, false}, {HipSetRodDlgC::SPACING_FIELD, 0.1001, true},
        {HipSetRodDlgC::TOLERANCE_FIELD, 0.0, true}, {HipSetRodDlgC::TOLERANCE_FIELD, 10.0, false},
        {HipSetRodDlgC::ROD_FIELD, 100.0, false},    {HipSetRodDlgC::ROD_FIELD, 1.5, true},
    };
    for (const HipRodEntryCaseT& c : cases)
    {
        startProgram();
        openRodSettings();
        // A refused entry has to give way to this earlier value.
        const double before = rod()->shownValue(c.field);
        rod()->shownValue(c.field) = c.entered;
        const std::vector<int> boxes = hipBoxes([&] { rod()->onRodValue(c.field); });
        EXPECT_EQ(boxes, c.accepted ? std::vector<int>{} : std::vector<int>{HipRodInputWarningDlgC::BOX_ID})
            << c.field << " " << c.entered;
        EXPECT_EQ(rod()->shownValue(c.field), c.accepted ? c.entered : before) << c.field << " " << c.entered;
        m_quill.reset();
    }
    HipRodInputWarningDlgC box;
    expectGoldenBoxFrame("w92_hidden_point_box_3265", box);
}

TEST_F(HiddenPointTest, TheEdmListsFollowTheModeAsTheInstrumentsSettingsDo)
{
    ASSERT_EQ(devSetStatus(161, 1), 0);
    ASSERT_EQ(devSetStatus(130, 2), 0);
    HipEdmSettingsT edm;
    readDeviceEdmSettings(edm);
    ASSERT_TRUE(writeHipEdmSettings(edm));
    // Set before the program starts, so that the reflectorless mode can be chosen below.
    m_hipUtility.reflectorless = true;
    startProgram();
    openRodSettings();
    HipSetRodDlgC& d = *rod();
    EXPECT_EQ(d.getReflectorType(), 2);
    // Long range: the reflectors it allows, type 2 becomes 4.
    d.getEdmList().setSelectionAndInitial(2);
    // Moving the list's selection is not enough: the handler called here is what takes over the
    // mode and rebuilds the reflector list.
    d.onEdmMode();
    EXPECT_EQ(d.reflectorTexts(), (std::vector<TEXT_ID>{8, 10, 11}));
    EXPECT_EQ(d.getReflectorType(), 4);
    // Reflectorless: only "no prism", nothing of the EDM part editable.
    d.getEdmList().setSelectionAndInitial(3);
    d.onEdmMode();
    EXPECT_EQ(d.reflectorTexts(), std::vector<TEXT_ID>{9});
    EXPECT_EQ(d.getReflectorType(), 5);
    // Relies on the field ids from the reflector's label to the constant's unit being consecutive.
    // Edit state 1 is locked; the user reflector's constant below shows 0, editable.
    for (std::int16_t id = HipSetRodDlgC::REFLECTOR_LABEL; id <= HipSetRodDlgC::CONSTANT_UNIT; ++id)
        EXPECT_EQ(d.getEditStateOf(id), 1) << id;
    // Back to fast, the user reflector with 17.5 mm, saved.
    d.getEdmList().setSelectionAndInitial(0);
    d.onEdmMode();
    d.getReflectorList().setSelectionAndInitial(7);
    d.onReflectorType();
    EXPECT_EQ(d.getReflectorType(), 0);
    EXPECT_EQ(d.getEditStateOf(HipSetRodDlgC::CONSTANT_FIELD), 0);
    // The dialog shows millimetres, the text stores tenths of them: 17.5 becomes 0.0175 m and ends
    // text 77 as "000175". The first four digits are mode 01 and reflector type 00.
    d.setConstantShown(17.5);
    d.onConstant();
    EXPECT_NEAR(d.getConstantShown(), 17.5, 1e-9);
    expectGoldenFrame("w92_hidden_point_3270");
    ASSERT_TRUE(pressSoftkey(HipSetRodDlgC::KEY_SAVE));
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    EXPECT_EQ(text(77).substr(0, 4), "0100");
    EXPECT_EQ(text(77).substr(4), "000175");
}

TEST_F(HiddenPointTest, APredefinedConstantAndAFixedModeAreRefused)
{
    ASSERT_EQ(devSetStatus(161, 1), 0);
    ASSERT_EQ(devSetStatus(130, 1), 0);
    ASSERT_EQ(devSetSysValue(58, 0.0, false), 0);
    HipEdmSettingsT edm;
    readDeviceEdmSettings(edm);
    ASSERT_TRUE(writeHipEdmSettings(edm));
    // Status 161 is the EDM mode. It is fixed only after the settings were stored, and before the
    // dialog opens.
    m_statuses->fixedId = 161;
    startProgram();
    openRodSettings();
    HipSetRodDlgC& d = *rod();
    const double shown = d.getConstantShown();
    d.setConstantShown(-30.0);
    EXPECT_EQ(hipBoxes([&] { d.onConstant(); }), std::vector<int>{HIP_BOX_CONSTANT});
    EXPECT_EQ(d.getConstantShown(), shown);
    d.getEdmList().setSelectionAndInitial(2);
    EXPECT_EQ(hipBoxes([&] { d.onEdmMode(); }), std::vector<int>{HIP_BOX_FIXED});
    // The list falls back to the entry of the mode still in force: position 0, mode 1.
    EXPECT_EQ(d.getEdmList().getSelection(), 0);
    EXPECT_EQ(d.getEdmMode(), 1);
}

TEST_F(HiddenPointTest, TheInstrumentsEdmSettingsComeBackWhenTheProgramEnds)
{
    // The settings the instrument must get back at the end. They differ from those saved below in
    // mode, reflector and constant, so a value not restored would show.
    ASSERT_EQ(devSetStatus(161, 1), 0);
    ASSERT_EQ(devSetStatus(130, 0), 0);
    ASSERT_EQ(devSetSysValue(58, 0.005, false), 0);
    startProgram();
    openRodSettings();
    // Long range with the second user reflector and its own constant.
    HipSetRodDlgC& d = *rod();
    d.getEdmList().setSelectionAndInitial(2);
    d.onEdmMode();
    // Position 2 of the long range list, which is type 8. Positions depend on the mode: in the
    // fast mode's list the user reflector was at 7.
    d.getReflectorList().setSelectionAndInitial(2);
    d.onReflectorType();
    d.setConstantShown(20.0);
    d.onConstant();
    ASSERT_TRUE(pressSoftkey(HipSetRodDlgC::KEY_SAVE));
    // In force while the program measures.
    EXPECT_EQ(status(161), 10);
    EXPECT_EQ(status(130), 8);
    EXPECT_NEAR(value(58), 0.02, 1e-12);
    // No reflector has been measured, so escape ends the program without asking.
    hipBoxes([&] { deliverKey(KEY_ESC); });
    EXPECT_FALSE(running());
    EXPECT_EQ(status(161), 1);
    EXPECT_EQ(status(130), 0);
    EXPECT_NEAR(value(58), 0.005, 1e-12);
}

TEST_F(HiddenPointTest, QuickFunctionNineStartsTheProgramFromTheSurvey)
{
    ASSERT_EQ(devSetStatus(204, 9), 0);
    UserKeyFunctionsC keys;
    // The real key functions take the place of the recording double, as the program has to be
    // really started here. `keys` is local, so m_keys must be installed again before the test
    // returns.
    UserKeyFunctionsIC::install(&keys);
    startSurvey();
    hipBoxes([&] { deliverKey(KEY_USER1); });
    EXPECT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    // startProgram was not used, so m_appl is unset and the program has to be fetched from the
    // quill.
    auto* program = dynamic_cast<HiddenPointApplC*>(m_quill->getTopApplication());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getStartFlag(), HiddenPointApplC::START_FUNCTION_MENU);
    EXPECT_EQ(narrow(meas()->getTitle()), textOf(HipMeasDlgC::TITLE_FUNCTION_MENU));
    hipBoxes([&] { deliverKey(KEY_ESC); });
    // The survey's own dialog is on top again once the program has ended.
    EXPECT_EQ(topId(), 2600);
    UserKeyFunctionsIC::install(&m_keys);
    HipRecResultC box;
    expectGoldenBoxFrame("w92_hidden_point_box_3255", box);
}
} // namespace
