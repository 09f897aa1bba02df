// The calibration of the instrument errors on the real pools, boxes and
// layouts, with the device's calibration sets as a double (the one case of
// the time limit uses the device's own sets on the manual clock): the aim
// windows of both faces, the result dialogs' storing and failures, the
// tilt switches around a procedure, Escape and its question, the change of
// face, the reminder's fixed interval and the keys that only beep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "RecordingFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/TiltStateT.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalCompIndexResultDlgC.h"
#include "app/settings/CalDsp1DlgC.h"
#include "app/settings/CalDsp2DlgC.h"
#include "app/settings/CalMainDlgC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "app/settings/CalMeas2DlgC.h"
#include "app/settings/CalResultDlgC.h"
#include "app/settings/CalRmderDlgC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/TMCMgr/TMCMgrC.h"

namespace
{
using namespace recording;

constexpr double CALTEST_GON = 3.14159265358979323846 / 200.0;

// The instrument errors are the device's to write, not the application's.
void writeInside(unsigned short id, double value)
{
    ASSERT_EQ(SPLMgrIC::instance()->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0) << id;
}

// The device's calibration sets: codes and values as the test sets them; a
// store that succeeds writes the pools as the device does.
class CalSetsD : public CalPointSetsIC
{
public:
    short savePointSets(bool faceOne, short set, long& limit) override
    {
        calls.push_back(std::string(faceOne ? "save1:" : "save2:") + std::to_string(set));
        limit = faceOne ? 300000 : 0;
        return faceOne ? faceOneCode : faceTwoCode;
    }
    short getPointSets(bool faceOne, short set, double& hz, double& v) override
    {
        hz = firstHz;
        v = firstV;
        return faceOne && set == 0 ? 0 : 8;
    }
    short hzCollimationSets(bool store, double& a, double& b) override { return compute("hz", 934, store, a, b); }
    short tiltAxisSets(bool store, double& a, double& b) override { return compute("tilt", 935, store, a, b); }
    short verticalIndexSets(bool store, double& a, double& b) override { return compute("v", 946, store, a, b); }
    short inclineIndexSets(bool store, double& a, double& b, double&, double&) override
    {
        calls.push_back(store ? "incline:store" : "incline");
        a = 0.00002;
        b = -0.00001;
        if (store && code == 0)
        {
            writeInside(963, b);
            writeInside(964, a);
            written.push_back(963);
            written.push_back(964);
        }
        return code;
    }

    short faceOneCode = 0;
    short faceTwoCode = 0;
    short code = 0;
    double newValue = 0.00005;
    double firstHz = 0.0;
    double firstV = 0.0;
    std::vector<std::string> calls;
    std::vector<unsigned short> written;

private:
    short compute(const char* name, unsigned short id, bool store, double& a, double& b)
    {
        calls.push_back(std::string(name) + (store ? ":store" : ""));
        a = newValue;
        b = 1.25;
        if (store && code == 0)
        {
            writeInside(id, a);
            written.push_back(id);
        }
        return code;
    }
};

class CalibrationFixture : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        CalPointSetsIC::install(&m_sets);
        // Compensator in range (174), tilt switches off, face I.
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
                 {174, 0}, {179, 0}, {176, 0}, {173, 0}, {178, 0}, {122, 0}})
            ASSERT_EQ(devSetStatus(id, v), 0) << id;
        for (unsigned short id : {934, 935, 946, 963, 964})
            writeInside(id, 0.0);
        setText(1002, "01012020");
        setText(1022, "01012020");
        setTiltApplyEnabled(true);
    }
    void TearDown() override
    {
        CalPointSetsIC::install(nullptr);
        setTiltApplyEnabled(true);
        RecordingFixture::TearDown();
    }
    // The application as the tools menu starts it, on its menu.
    void start(CalApplC& app)
    {
        ASSERT_TRUE(app.start());
        ASSERT_EQ(topId(app), CalMainDlgC::DIALOG_ID);
    }
    static int topId(const CalApplC& app)
    {
        return app.getTopDialog() != nullptr ? app.getTopDialog()->getId() : 0;
    }
    // Carries the command out as the main loop does; its kind (0: none).
    static int execute(CalApplC& app, CommandC* command)
    {
        if (command == nullptr)
            return 0;
        app.filterCommand(command);
        const int kind = command->getKind();
        if (kind == CMD_KIND_DLG)
            command->execute();
        delete command;
        return kind;
    }
    // The key handed to the application; the command's kind (0 none).
    int press(CalApplC& app, std::int32_t code)
    {
        KeyEvtC key(code, KEY_NO_CHAR);
        CommandC* command = nullptr;
        app.handleEvent(&key, command);
        return execute(app, command);
    }
    template <class DialogT>
    static DialogT& top(CalApplC& app)
    {
        DialogAdgC* shown = app.getTopDialog();
        auto* dialog = dynamic_cast<DialogT*>(shown);
        EXPECT_NE(dialog, nullptr) << (shown != nullptr ? typeid(*shown).name() : "none") << " " << topId(app);
        return *dialog;
    }
    // The observation the measuring dialogs read, in gon.
    void aim(double hzGon, double vGon)
    {
        m_observation->values[21] = hzGon * CALTEST_GON;
        m_observation->values[22] = vGon * CALTEST_GON;
    }
    // From the menu through face I of the set with the aim given, up to
    // the change of face; the boxes shown on the way.
    std::vector<int> measureFaceOne(CalApplC& app, double hzGon, double vGon)
    {
        aim(hzGon, vGon);
        devSetStatus(122, 0);
        CommandC* command = nullptr;
        const std::vector<int> boxes = boxesOf([&] { command = top<CalMeas1DlgC>(app).measure(); });
        execute(app, command);
        return boxes;
    }
    // From the menu into a procedure.
    void choose(CalApplC& app, std::int16_t item)
    {
        execute(app, top<CalMainDlgC>(app).handleUserCmd(item));
    }
    // The change of face seen, face II measured at the aim given.
    std::vector<int> measureFaceTwo(CalApplC& app, double hzGon, double vGon)
    {
        if (topId(app) != CalDsp1DlgC::DIALOG_ID)
        {
            ADD_FAILURE() << "not at the change of face: " << topId(app);
            return {};
        }
        devSetStatus(122, 1);
        execute(app, top<CalDsp1DlgC>(app).onMeasurement());
        aim(hzGon, vGon);
        CommandC* command = nullptr;
        const std::vector<int> boxes = boxesOf([&] { command = top<CalMeas2DlgC>(app).measure(); });
        execute(app, command);
        return boxes;
    }
    static bool contains(const std::vector<int>& ids, int id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    static std::string today()
    {
        TimeStampT now;
        makeCurrentTimeStamp(now);
        FixStringT text;
        formatDateText(now, text);
        char buffer[16] = {};
        text.toNarrow(buffer, sizeof buffer);
        return buffer;
    }

    CalSetsD m_sets;
};
} // namespace

TEST(CalibrationAims, FaceOneWindowsByProcedureAndSet)
{
    const std::int16_t HZ = CalApplC::MODE_HZ_COLLIMATION;
    const std::int16_t COMP = CalApplC::MODE_COMP_INDEX;
    const std::int16_t TILT = CalApplC::MODE_TILTING_AXIS;
    const struct
    {
        std::int16_t mode;
        std::int16_t set;
        double hz, v, h1, v1; // gon
        CalMeas1DlgC::AimT expected;
    } cases[] = {
        // First set: the bounds are strict.
        {HZ, 0, 10, 95, 0, 0, CalMeas1DlgC::AIM_V_REFUSED},
        {HZ, 0, 10, 105, 0, 0, CalMeas1DlgC::AIM_V_REFUSED},
        {HZ, 0, 10, 95.001, 0, 0, CalMeas1DlgC::AIM_OK},
        {HZ, 0, 10, 300, 0, 0, CalMeas1DlgC::AIM_OK},
        {CalApplC::MODE_V_INDEX, 0, 10, 200, 0, 0, CalMeas1DlgC::AIM_V_REFUSED},
        {TILT, 0, 10, 100, 0, 0, CalMeas1DlgC::AIM_V_REFUSED},
        {TILT, 0, 10, 50, 0, 0, CalMeas1DlgC::AIM_OK},
        {TILT, 0, 10, 30, 0, 0, CalMeas1DlgC::AIM_V_REFUSED},
        {TILT, 0, 10, 350, 0, 0, CalMeas1DlgC::AIM_OK},
        {COMP, 0, 10, 17, 0, 0, CalMeas1DlgC::AIM_OK},
        // Later sets: near face I of the first set.
        {HZ, 1, 10, 104.9, 10, 100, CalMeas1DlgC::AIM_OK},
        {HZ, 1, 10, 105, 10, 100, CalMeas1DlgC::AIM_V_REFUSED},
        {TILT, 2, 10, 69.9, 10, 50, CalMeas1DlgC::AIM_OK},
        {TILT, 2, 10, 70, 10, 50, CalMeas1DlgC::AIM_V_REFUSED},
        {COMP, 1, 14.9, 250, 10, 17, CalMeas1DlgC::AIM_OK},
        {COMP, 1, 15, 17, 10, 17, CalMeas1DlgC::AIM_HZ_REFUSED},
        // Across the zero direction the plain difference is large.
        {HZ, 1, 399.9, 100, 0.1, 100, CalMeas1DlgC::AIM_HZ_REFUSED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalMeas1DlgC::checkAim(c.mode, c.set, c.hz * CALTEST_GON, c.v * CALTEST_GON, c.h1 * CALTEST_GON,
                                         c.v1 * CALTEST_GON),
                  c.expected)
            << "mode " << c.mode << " set " << c.set << " hz " << c.hz << " v " << c.v;
}

TEST(CalibrationAims, FaceTwoWindowsAndTheHorizontalDifference)
{
    const struct
    {
        std::int16_t mode;
        double hz, v, h1, v1; // gon
        int expected;
    } cases[] = {
        {CalApplC::MODE_HZ_COLLIMATION, 210, 300, 10, 100, CalMeas1DlgC::AIM_OK},
        {CalApplC::MODE_HZ_COLLIMATION, 205, 300, 10, 100, CalMeas1DlgC::AIM_HZ_REFUSED},
        {CalApplC::MODE_HZ_COLLIMATION, 215, 300, 10, 100, CalMeas1DlgC::AIM_HZ_REFUSED},
        {CalApplC::MODE_HZ_COLLIMATION, 10, 300, 210, 100, CalMeas1DlgC::AIM_OK},
        {CalApplC::MODE_V_INDEX, 210, 305, 10, 100, CalMeas1DlgC::AIM_V_REFUSED},
        {CalApplC::MODE_TILTING_AXIS, 210, 369, 10, 50, CalMeas1DlgC::AIM_OK},
        {CalApplC::MODE_COMP_INDEX, 210, 17, 10, 100, CalMeas1DlgC::AIM_OK},
        {CalApplC::MODE_COMP_INDEX, 204.9, 17, 10, 100, CalMeas1DlgC::AIM_HZ_REFUSED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalMeas2DlgC::checkAim(c.mode, c.hz * CALTEST_GON, c.v * CALTEST_GON, c.h1 * CALTEST_GON,
                                         c.v1 * CALTEST_GON),
                  c.expected)
            << "mode " << c.mode << " hz " << c.hz << " v " << c.v;
    const double reduced[][2] = {{250, -150}, {-250, 150}, {200, 200}, {-0.1, -0.1}};
    for (const auto& r : reduced)
        EXPECT_NEAR(CalMeas2DlgC::reduceHzDifference(r[0] * CALTEST_GON), r[1] * CALTEST_GON, 1e-12) << r[0];
}

TEST_F(CalibrationFixture, ARefusedAimKeepsTheDialogAndAnAcceptedOneStoresFaceOne)
{
    CalApplC app;
    start(app);
    choose(app, 8001);
    ASSERT_EQ(topId(app), CalMeas1DlgC::DIALOG_ID);
    EXPECT_EQ(measureFaceOne(app, 10, 95), (std::vector<int>{8160}));
    EXPECT_EQ(topId(app), CalMeas1DlgC::DIALOG_ID);
    EXPECT_TRUE(m_sets.calls.empty());
    // The wait box, then face I of set index 0 and the change of face.
    EXPECT_EQ(measureFaceOne(app, 10, 300), (std::vector<int>{8195}));
    EXPECT_EQ(m_sets.calls, (std::vector<std::string>{"save1:0"}));
    EXPECT_EQ(topId(app), CalDsp1DlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, FaceTwoComesAtTheFirstReportedChangeOfFace)
{
    CalApplC app;
    start(app);
    choose(app, 8001);
    measureFaceOne(app, 10, 100);
    ASSERT_EQ(topId(app), CalDsp1DlgC::DIALOG_ID);
    // Face I still (turned partly and back): nothing; then face II.
    for (short face : {0, 0})
    {
        devSetStatus(122, face);
        EXPECT_EQ(top<CalDsp1DlgC>(app).onMeasurement(), nullptr);
    }
    devSetStatus(122, 1);
    MeasurementEvtC measured;
    CommandC* command = nullptr;
    app.handleEvent(&measured, command);
    EXPECT_EQ(execute(app, command), CMD_KIND_DLG);
    EXPECT_EQ(topId(app), CalMeas2DlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, SetOfACollimationStoresTheValueAndTodaysDateThenConfirms)
{
    CalApplC app;
    start(app);
    choose(app, 8001);
    measureFaceOne(app, 10, 100);
    m_sets.firstHz = 10 * CALTEST_GON;
    m_sets.firstV = 100 * CALTEST_GON;
    EXPECT_EQ(measureFaceTwo(app, 210, 300), (std::vector<int>{8195}));
    CalResultDlgC& result = top<CalResultDlgC>(app);
    EXPECT_EQ(result.getStatus(), 0);
    EXPECT_DOUBLE_EQ(result.getNewValue(), 0.00005);
    EXPECT_DOUBLE_EQ(result.getSecond(), 1.25);
    EXPECT_EQ(value(934), 0.0);
    execute(app, result.onSet());
    EXPECT_DOUBLE_EQ(value(934), 0.00005);
    EXPECT_EQ(text(1002), today());
    EXPECT_EQ(m_sets.written, (std::vector<unsigned short>{934}));
    ASSERT_EQ(topId(app), CalDsp2DlgC::DIALOG_ID);
    // Its own 800 ms timer brings the menu back.
    const EventTimerT& timer = top<CalDsp2DlgC>(app).getTimer();
    EXPECT_EQ(timer.getPeriod(), 800);
    ASSERT_TRUE(timer.isRunning());
    TimerEvtC fired(timer.getId());
    CommandC* command = nullptr;
    app.handleEvent(&fired, command);
    execute(app, command);
    EXPECT_EQ(topId(app), CalMainDlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, AFailedComputationIsReportedAtSetAndNothingIsStored)
{
    const struct
    {
        short code;
        int box;
    } cases[] = {{6, 8190}, {2, 8175}};
    for (const auto& c : cases)
    {
        m_sets.code = c.code;
        m_sets.written.clear();
        CalApplC app;
        start(app);
        choose(app, 8001);
        measureFaceOne(app, 10, 100);
        m_sets.firstHz = 10 * CALTEST_GON;
        m_sets.firstV = 100 * CALTEST_GON;
        measureFaceTwo(app, 210, 300);
        CalResultDlgC& result = top<CalResultDlgC>(app);
        EXPECT_EQ(result.getStatus(), c.code);
        // Collimation and tilting axis show no new value after a failure.
        EXPECT_EQ(result.getNewValue(), INVALID_DOUBLE);
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] { command = result.onSet(); }), (std::vector<int>{c.box})) << c.code;
        execute(app, command);
        EXPECT_EQ(topId(app), CalMainDlgC::DIALOG_ID);
        EXPECT_TRUE(m_sets.written.empty());
        EXPECT_EQ(value(934), 0.0);
        EXPECT_EQ(text(1002), "01012020");
    }
}

TEST_F(CalibrationFixture, TheVerticalIndexKeepsItsComputedValueOnFailure)
{
    m_sets.code = 2;
    CalApplC app;
    start(app);
    app.setSetIndex(0);
    execute(app, top<CalMainDlgC>(app).replaceWith(new CalResultDlgC(&app, CalApplC::MODE_V_INDEX)));
    EXPECT_EQ(top<CalResultDlgC>(app).getStatus(), 2);
    EXPECT_DOUBLE_EQ(top<CalResultDlgC>(app).getNewValue(), 0.00005);
}

TEST_F(CalibrationFixture, TheCompensatorIndexStoresTheVerticalIndexFirstThenBothIndexes)
{
    CalApplC app;
    start(app);
    choose(app, 8003);
    measureFaceOne(app, 10, 17);
    m_sets.firstHz = 10 * CALTEST_GON;
    m_sets.firstV = 17 * CALTEST_GON;
    measureFaceTwo(app, 210, 380);
    ASSERT_EQ(topId(app), CalCompIndexResultDlgC::DIALOG_ID);
    CalCompIndexResultDlgC& result = top<CalCompIndexResultDlgC>(app);
    EXPECT_EQ(result.getStatus(), 0);
    EXPECT_DOUBLE_EQ(result.getField(5), 0.00002);
    EXPECT_DOUBLE_EQ(result.getField(9), -0.00001);
    // The companion columns that nothing fills stay at zero.
    EXPECT_EQ(result.getField(6), 0.0);
    m_sets.calls.clear();
    execute(app, result.onSet());
    EXPECT_EQ(m_sets.calls, (std::vector<std::string>{"v:store", "incline:store"}));
    EXPECT_EQ(m_sets.written, (std::vector<unsigned short>{946, 963, 964}));
    EXPECT_EQ(text(1022), today());
    EXPECT_EQ(topId(app), CalDsp2DlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, AfterTenSetsNextSetIsInactiveAndSetStillWorks)
{
    CalApplC app;
    start(app);
    app.setSetIndex(8);
    execute(app, top<CalMainDlgC>(app).replaceWith(new CalResultDlgC(&app, CalApplC::MODE_TILTING_AXIS)));
    ASSERT_EQ(topId(app), CalResultDlgC::DIALOG_ID);
    EXPECT_EQ(top<CalResultDlgC>(app).getSoftkeys().findEntry(CalResultDlgC::KEY_NEXT_SET)->state, 0);
    app.setSetIndex(9);
    execute(app, top<CalResultDlgC>(app).replaceWith(nullptr));
    execute(app, top<CalMainDlgC>(app).replaceWith(new CalResultDlgC(&app, CalApplC::MODE_TILTING_AXIS)));
    CalResultDlgC& tenth = top<CalResultDlgC>(app);
    EXPECT_EQ(tenth.getSoftkeys().findEntry(CalResultDlgC::KEY_NEXT_SET)->state, 2);
    execute(app, tenth.onSet());
    EXPECT_DOUBLE_EQ(value(935), 0.00005);
    EXPECT_EQ(topId(app), CalDsp2DlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, EscapeInFaceOneOfALaterSetReturnsToTheMenuWithTheSwitchesAsBefore)
{
    CalApplC app;
    start(app);
    choose(app, 8002);
    // The procedure turned the compensator and the first correction on.
    EXPECT_EQ(status(179), 1);
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(status(178), 0);
    EXPECT_FALSE(isTiltApplyEnabled());
    app.setSetIndex(3);
    const std::vector<int> boxes = boxesOf([&] { EXPECT_EQ(press(app, KEY_ESC), CMD_KIND_DLG); }, 0);
    EXPECT_FALSE(contains(boxes, 8180));
    EXPECT_EQ(topId(app), CalMainDlgC::DIALOG_ID);
    for (unsigned short id : {179, 176, 173, 178})
        EXPECT_EQ(status(id), 0) << id;
    EXPECT_TRUE(isTiltApplyEnabled());
}

TEST_F(CalibrationFixture, EscapeDuringTheSetAsksAndEndsOnlyOnYes)
{
    CalApplC app;
    start(app);
    choose(app, 8001);
    measureFaceOne(app, 10, 100);
    m_sets.firstHz = 10 * CALTEST_GON;
    m_sets.firstV = 100 * CALTEST_GON;
    devSetStatus(122, 1);
    execute(app, top<CalDsp1DlgC>(app).onMeasurement());
    ASSERT_EQ(topId(app), CalMeas2DlgC::DIALOG_ID);
    // Answer 0 (Escape in the box): the dialog stays.
    std::vector<int> boxes = boxesOf([&] { EXPECT_EQ(press(app, KEY_ESC), CMD_KIND_NOP); }, 1);
    EXPECT_EQ(boxes, (std::vector<int>{8180}));
    EXPECT_EQ(topId(app), CalMeas2DlgC::DIALOG_ID);
    EXPECT_EQ(status(179), 1);
    // Answer 1 (its first softkey): the application ends, switches back.
    pushKey(KEY_SOFT1);
    KeyEvtC escape(KEY_ESC, KEY_NO_CHAR);
    CommandC* command = nullptr;
    app.handleEvent(&escape, command);
    const ApplCmdC* end = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
    for (unsigned short id : {179, 176, 173, 178})
        EXPECT_EQ(status(id), 0) << id;
    EXPECT_TRUE(isTiltApplyEnabled());
}

TEST_F(CalibrationFixture, FaceTwoAfterTheDevicesTimeLimitShowsItsBoxAndTheMenu)
{
    // The device's own sets on the manual clock.
    TMCMgrIC* tmc = TMCMgrIC::instance();
    TMCMgrC::getInstance();
    CalPointSetsC* sets = CalPointSetsC::getInstance();
    CalPointSetsIC::install(sets);
    {
        CalApplC app;
        start(app);
        choose(app, 8001);
        measureFaceOne(app, 10, 100);
        ASSERT_EQ(topId(app), CalDsp1DlgC::DIALOG_ID);
        devSetStatus(122, 1);
        execute(app, top<CalDsp1DlgC>(app).onMeasurement());
        m_clock.advance(300000);
        // Face II of what the device stored as face I.
        double h1 = 0.0;
        double v1 = 0.0;
        ASSERT_EQ(devGetPointSets(true, 0, h1, v1), 0);
        m_observation->values[21] = std::fmod(h1 + 200.0 * CALTEST_GON, 400.0 * CALTEST_GON);
        m_observation->values[22] = 400.0 * CALTEST_GON - v1;
        CommandC* command = nullptr;
        const std::vector<int> boxes = boxesOf([&] { command = top<CalMeas2DlgC>(app).measure(); });
        EXPECT_TRUE(contains(boxes, 8185));
        execute(app, command);
        EXPECT_EQ(topId(app), CalMainDlgC::DIALOG_ID);
    }
    CalPointSetsIC::install(&m_sets);
    CalPointSetsC::destroyInstance();
    TMCMgrC::destroyInstance();
    TMCMgrIC::install(tmc);
}

TEST_F(CalibrationFixture, TheReminderShowsTheFixedIntervalAndRefusesToStoreIt)
{
    CalApplC app;
    start(app);
    choose(app, CalMainDlgC::REMINDER_ITEM);
    ASSERT_EQ(topId(app), CalRmderDlgC::DIALOG_ID);
    CalRmderDlgC& reminder = top<CalRmderDlgC>(app);
    EXPECT_EQ(status(189), 4);
    EXPECT_EQ(reminder.getList().getSelectedTextId(), 8149);
    reminder.getList().select(2);
    CommandC* command = nullptr;
    EXPECT_EQ(boxesOf([&] { command = reminder.onStore(); }), (std::vector<int>{6260}));
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(status(189), 4);
    EXPECT_EQ(reminder.getList().getSelectedTextId(), 8149);
    EXPECT_EQ(topId(app), CalRmderDlgC::DIALOG_ID);
}

TEST_F(CalibrationFixture, UserMeasureAndFunctionKeysOnlyBeep)
{
    CalApplC app;
    start(app);
    choose(app, CalMainDlgC::VIEW_ITEM);
    for (std::int32_t code = KEY_USER1; code <= KEY_SYSTEM; ++code)
    {
        const int before = calls("beepAlarm");
        EXPECT_EQ(press(app, code), CMD_KIND_NOP) << code;
        EXPECT_EQ(calls("beepAlarm") - before, 1) << code;
        EXPECT_EQ(topId(app), 8020) << code;
    }
}
