// The offsets program over the survey's fixture (real boxes, real job
// files): the choice of method and its refused keys, the hidden point as a
// method and back, leaving any method, the three methods measured and
// recorded, and the paths a user meets when something is wrong (a missing
// value, the telescope off the bisector, a full memory, records going to
// the serial interface), the side sign, the reflector height while the
// dialogs show, and their golden frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeightFixture.h"
#include "app/framework/UserApplicationC.h"
#include "app/programs/height/AngleOffsetMeasDlgC.h"
#include "app/programs/height/ChineseCylinderOffsetMeasDlgC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipMeasDlgC.h"
#include "app/programs/height/OCNErrInfoC.h"
#include "app/programs/height/OCNInsertInfoC.h"
#include "app/programs/height/OCNNotPosC.h"
#include "app/programs/height/OCNRecResultC.h"
#include "app/programs/height/PlaneOffsetDlgC.h"
#include "app/programs/height/SelectMethodDlgC.h"
#include "app/programs/height/SingleDisOffsetMeasDlgC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace heighttest;

// The box expected in place of OCNRecResultC's when a record key is pressed while status 76 is 1.
constexpr int OCN_BOX_SERIAL = 6250;
// The box expected when the angle method's record key is pressed while status 160 is 0.
constexpr int OCN_BOX_NO_DISTANCE = 6080;
constexpr double OCN_PI = 3.141592653589793;

// Drives the real program through softkeys and measurement events, then reads the outcome from the
// dialog on top, the device values and the stored rows. The job's rows outlive a restart of the
// program within one test, so tests that loop over cases compare row counts before and after.
class OffsetsProgramTest : public HeightFixture
{
protected:
    // The framework is destroyed first, while it is still the installed instance and the base
    // fixture still stands. Clearing the installed pointer afterwards keeps the next test from
    // reaching a destroyed QuillC.
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        HeightFixture::TearDown();
    }
    // The program over a base application, as the function-key menu
    // pushes it: 31500 on top.
    void startProgram()
    {
        // Installed before either application starts, so whatever they look up through QuillIC
        // during their start is this instance.
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The application that comes back on top when the program ends; the tests that leave a
        // method compare against this pointer.
        m_base = new UserApplicationC();
        // An ASSERT in a helper returns from the helper alone, so the calling test goes on after a
        // failure here.
        ASSERT_EQ(m_quill->startApplication(m_base), 0);
        m_appl = new ChineseOffsetMeasureApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_EQ(topId(), SelectMethodDlgC::DIALOG_ID);
    }
    // Asks whether the program is the top application, not whether it exists: the answer is also
    // false while another application runs above it. The pointer is compared and not dereferenced,
    // so the question may be asked after the program has ended.
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // The method by its softkey: its dialog on top.
    void choose(std::int16_t key, std::int16_t dialog)
    {
        // The ids collected during the press are dropped; what counts is the dialog that ends up
        // on top.
        ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(key)); });
        ASSERT_EQ(topId(), dialog);
    }
    // The boxes the call raised, without the program's dialogs.
    template <class F>
    std::vector<int> ocnBoxes(F call, int escapes = 3)
    {
        // Held in a named variable so that it lives through the whole of boxesOf; a temporary
        // would be gone before the call ran.
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        // The ids of the program's own dialogs turn up in the same list as the message boxes.
        // Dropping them lets an expected empty vector mean that the user saw no message. A further
        // method dialog has to be added to this condition, or it would count as a box.
        for (int id : boxesOf(call, escapes))
            if (id != SelectMethodDlgC::DIALOG_ID && id != AngleOffsetMeasDlgC::DIALOG_ID &&
                id != SingleDisOffsetMeasDlgC::DIALOG_ID && id != ChineseCylinderOffsetMeasDlgC::DIALOG_ID &&
                id != HipMeasDlgC::FIRST_DIALOG && id != ChineseOffsetMeasureApplC::FNC_DIALOG &&
                id != PlaneOffsetDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    // The telescope at Hz, V: the next measurement event reads them.
    void aim(double hz, double v = 1.5)
    {
        m_observation->values[21] = hz;
        m_observation->values[22] = v;
        measurementEvent();
    }
    // A row that fails to load is reported and still added, so the size of the result stays the
    // number of target rows. The order is that of the rows, which makes back() the target stored
    // last.
    static std::vector<FSHipTargetC> targets()
    {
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
    // Each of these three casts gives null when a different dialog is on top, so the result has to
    // be fetched after the method was chosen and before it is left.
    AngleOffsetMeasDlgC* angle() const { return dynamic_cast<AngleOffsetMeasDlgC*>(top()); }
    SingleDisOffsetMeasDlgC* single() const { return dynamic_cast<SingleDisOffsetMeasDlgC*>(top()); }
    ChineseCylinderOffsetMeasDlgC* cylinder() const { return dynamic_cast<ChineseCylinderOffsetMeasDlgC*>(top()); }
    // Both tangents taken around the bisector, the telescope turned onto it.
    void tangents(double left, double right)
    {
        // The telescope stays on the right tangent when this returns. Callers aim at the centre
        // themselves before the measure key, for example tangents(1.0, 1.2) followed by aim(1.1).
        aim(left);
        ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_LEFT)); });
        aim(right);
        ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_RIGHT)); });
    }

    // Both applications are handed to the QuillC by startApplication; the fixture keeps plain
    // pointers and does not delete them.
    UserApplicationC* m_base = nullptr;
    ChineseOffsetMeasureApplC* m_appl = nullptr;
};

// The same user and system keys are tried in two states. Over the selection each gives one beep,
// no box and no function; once a method shows, KEY_USER2 runs its function and KEY_SYSTEM opens
// the menu.
TEST_F(OffsetsProgramTest, TheSelectionRefusesTheUserKeysAndTheMenuAMethodRunsThem)
{
    startProgram();
    expectGoldenFrame("w94_offsets_31500");
    for (const std::int32_t key : {KEY_USER1, KEY_USER2, KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
    {
        // A function is assigned, so a refusal cannot come from an empty key. The -1 marks that
        // nothing ran and is set again for each key.
        m_keys.function = 5;
        m_keys.ran = -1;
        const int beeps = calls("beepAlarm");
        EXPECT_TRUE(ocnBoxes([&] { deliverKey(key); }).empty()) << key;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << key;
        EXPECT_EQ(m_keys.ran, -1) << key;
        EXPECT_EQ(topId(), SelectMethodDlgC::DIALOG_ID) << key;
    }
    choose(SelectMethodDlgC::KEY_ANGLE, AngleOffsetMeasDlgC::DIALOG_ID);
    m_keys.function = 5;
    deliverKey(KEY_USER2);
    EXPECT_EQ(m_keys.ran, 5);
    // The function is started with the program's own code, which tells it where it was called
    // from.
    EXPECT_EQ(m_keys.ranCode, ChineseOffsetMeasureApplC::PROGRAM_CODE);
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(topId(), ChineseOffsetMeasureApplC::FNC_DIALOG);
}

// The hidden point is an application of its own stacked on the program, not one more dialog in it.
// That is why escape there uncovers the selection, while escape in the other methods ends the
// program.
TEST_F(OffsetsProgramTest, TheHiddenPointRunsAboveAndItsEndBringsTheSelectionBack)
{
    startProgram();
    ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SelectMethodDlgC::KEY_HIDDEN_POINT)); });
    ASSERT_EQ(topId(), HipMeasDlgC::FIRST_DIALOG);
    auto* hidden = dynamic_cast<HiddenPointApplC*>(m_quill->getTopApplication());
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->getStartFlag(), HiddenPointApplC::START_OFFSETS);
    ocnBoxes([&] { deliverKey(KEY_ESC); });
    EXPECT_TRUE(running());
    EXPECT_EQ(topId(), SelectMethodDlgC::DIALOG_ID);
    // The plane method after it; escape in its input ends the program.
    EXPECT_TRUE(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SelectMethodDlgC::KEY_PLANE)); }).empty());
    EXPECT_EQ(topId(), PlaneOffsetDlgC::DIALOG_ID);
    ocnBoxes([&] { deliverKey(KEY_ESC); });
    EXPECT_FALSE(running());
}

// One way out of one method. Zero can stand for escape as long as no leave softkey has that
// number.
struct OcnLeaveCaseT
{
    std::int16_t method;
    std::int16_t dialog;
    std::int16_t leave; // 0: escape
};

TEST_F(OffsetsProgramTest, LeavingAMethodBySoftkeyOrEscapeEndsTheWholeProgram)
{
    const OcnLeaveCaseT cases[] = {
        {SelectMethodDlgC::KEY_ANGLE, AngleOffsetMeasDlgC::DIALOG_ID, AngleOffsetMeasDlgC::KEY_LEAVE},
        {SelectMethodDlgC::KEY_ANGLE, AngleOffsetMeasDlgC::DIALOG_ID, 0},
        {SelectMethodDlgC::KEY_SINGLE_DISTANCE, SingleDisOffsetMeasDlgC::DIALOG_ID, SingleDisOffsetMeasDlgC::KEY_LEAVE},
        {SelectMethodDlgC::KEY_SINGLE_DISTANCE, SingleDisOffsetMeasDlgC::DIALOG_ID, 0},
        {SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID,
         ChineseCylinderOffsetMeasDlgC::KEY_LEAVE},
        {SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID, 0},
    };
    for (const OcnLeaveCaseT& c : cases)
    {
        // The pass before ended the program, so each case needs a new one.
        startProgram();
        choose(c.method, c.dialog);
        ocnBoxes([&] {
            if (c.leave == 0)
                deliverKey(KEY_ESC);
            else
                ASSERT_TRUE(pressSoftkey(c.leave));
        });
        EXPECT_FALSE(running()) << c.dialog << " " << c.leave;
        // With the base application on top, nothing of the program is left in between.
        EXPECT_EQ(m_quill->getTopApplication(), m_base) << c.dialog << " " << c.leave;
        // Destroyed here and not by the assignment in startProgram, where the new QuillC would be
        // built while the old one still existed.
        m_quill.reset();
    }
}

// The side point fixes the distance, and each later sighting swings the target around the station
// at that distance. The record then stores the position last shown, ends the program and moves the
// point number on.
TEST_F(OffsetsProgramTest, TheAngleTargetFollowsTheTelescopeAndIsRecorded)
{
    // A value other than zero, so that the 0.0 during the method and the 1.3 after it both show
    // that something was done.
    ASSERT_EQ(devSetSysValue(87, 1.3, false), 0);
    startProgram();
    choose(SelectMethodDlgC::KEY_ANGLE, AngleOffsetMeasDlgC::DIALOG_ID);
    EXPECT_EQ(value(87), 0.0);
    expectGoldenFrame("w94_offsets_31510");
    // The side point 24.9 m away at Hz 0.5, then the target at 0.6.
    aim(0.5);
    // Slot 32 supplies the distance the key takes. The expectations use it as a horizontal
    // distance, with no cosine of V applied.
    m_observation->values[32] = 24.9;
    EXPECT_TRUE(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(AngleOffsetMeasDlgC::KEY_DISTANCE)); }).empty());
    // The side point uses up no point number; text 11 goes to "2" with the record.
    EXPECT_EQ(text(11), "1");
    aim(0.6, 1.5);
    AngleOffsetMeasDlgC* dialog = angle();
    ASSERT_NE(dialog, nullptr);
    // Worked through: 24.9 * sin 0.6 = 14.060 gives easting 1014.060, and 24.9 * cos 0.6 = 20.551
    // gives northing 2020.551. V counts from the zenith, so the elevation is pi / 2 - 1.5 = 0.0708
    // and the height 101.5 + 1.766 = 103.266.
    EXPECT_NEAR(dialog->getEasting(), 1000.0 + 24.9 * std::sin(0.6), 1e-9);
    EXPECT_NEAR(dialog->getNorthing(), 2000.0 + 24.9 * std::cos(0.6), 1e-9);
    EXPECT_NEAR(dialog->getHeight(), 100.0 + 1.5 + 24.9 * std::tan(OCN_PI / 2.0 - 1.5), 1e-9);
    // A failed read of the angles leaves the target where it was.
    const double easting = dialog->getEasting();
    // Makes the read of Hz fail for one event. The entry is erased before the next aim, which
    // needs the read to work again.
    m_observation->failing[21] = 1;
    measurementEvent();
    m_observation->failing.erase(21);
    // Compared exactly, since a target left alone keeps the very same bits.
    EXPECT_EQ(dialog->getEasting(), easting);
    aim(0.6, 1.5);
    // With status 160 at 1 the device has a distance and the record key goes through.
    ASSERT_EQ(devSetStatus(160, 1), 0);
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(AngleOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCNRecResultC::BOX_ID});
    // The program has ended, so from here the values come from the device and the stored row and
    // no longer through the dialog pointer.
    EXPECT_FALSE(running());
    EXPECT_EQ(value(87), 1.3);
    const std::vector<FSHipTargetC> stored = targets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::string(stored[0].getPointId()), "1");
    EXPECT_EQ(stored[0].getAppId(), ChineseOffsetMeasureApplC::PROGRAM_CODE);
    EXPECT_EQ(stored[0].getAppSubId(), 0);
    EXPECT_NEAR(stored[0].getEasting(), 1000.0 + 24.9 * std::sin(0.6), 1e-9);
    EXPECT_EQ(text(11), "2");
}

// The program stays after the refusal, so the user can measure the distance and press record
// again.
TEST_F(OffsetsProgramTest, AngleRecordWithoutADistanceBeepsAndShowsItsBox)
{
    startProgram();
    choose(SelectMethodDlgC::KEY_ANGLE, AngleOffsetMeasDlgC::DIALOG_ID);
    ASSERT_EQ(devSetStatus(160, 0), 0);
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(AngleOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCN_BOX_NO_DISTANCE});
    EXPECT_GE(calls("beepAlarm"), beeps + 1);
    EXPECT_TRUE(running());
    EXPECT_TRUE(targets().empty());
}

// The minus key toggles the sign and does not set it: a second press in the angle field brings the
// plus back. In the distance and point id fields the key leaves it alone.
TEST_F(OffsetsProgramTest, TheSideSignStartsPlusAndTheMinusKeyTurnsItOnlyInTheAngleField)
{
    startProgram();
    choose(SelectMethodDlgC::KEY_SINGLE_DISTANCE, SingleDisOffsetMeasDlgC::DIALOG_ID);
    SingleDisOffsetMeasDlgC* dialog = single();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(narrow(dialog->getSideSign()), "+");
    // The rows build on each other in one dialog, so their order matters: the first turns the sign
    // to minus, the second back to plus, and the last two expect that plus unchanged.
    struct
    {
        std::int16_t focus;
        const char* after;
    } cases[] = {
        {SingleDisOffsetMeasDlgC::OFFSET_ANGLE, "-"},
        {SingleDisOffsetMeasDlgC::OFFSET_ANGLE, "+"},
        {SingleDisOffsetMeasDlgC::OFFSET_DISTANCE, "+"},
        {SingleDisOffsetMeasDlgC::POINT_ID, "+"},
    };
    for (const auto& c : cases)
    {
        draw();
        ASSERT_TRUE(dialog->focusById(c.focus)) << c.focus;
        deliverKey(KEY_MINUS);
        EXPECT_EQ(narrow(dialog->getSideSign()), c.after) << c.focus;
    }
    // "-" again, then a box over the dialog: back as "+".
    ASSERT_TRUE(dialog->focusById(SingleDisOffsetMeasDlgC::OFFSET_ANGLE));
    deliverKey(KEY_MINUS);
    ASSERT_EQ(narrow(dialog->getSideSign()), "-");
    // No offset has been entered in this test, so the measure key is a ready way to bring up a
    // box.
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SingleDisOffsetMeasDlgC::KEY_MEASURE)); }),
              std::vector<int>{OCNInsertInfoC::BOX_ID});
    EXPECT_EQ(narrow(dialog->getSideSign()), "+");
}

// Measuring and recording are separate steps here: the measure key shows a result and stores
// nothing, and the record key stores what is shown and ends the program.
TEST_F(OffsetsProgramTest, SingleDistanceMeasuresThenRecordsTheShownResultWithItsCode)
{
    startProgram();
    choose(SelectMethodDlgC::KEY_SINGLE_DISTANCE, SingleDisOffsetMeasDlgC::DIALOG_ID);
    expectGoldenFrame("w94_offsets_31531");
    SingleDisOffsetMeasDlgC* dialog = single();
    ASSERT_NE(dialog, nullptr);
    aim(0.5, 1.5);
    // The offset is an angle of a quarter turn and a distance of 2 m, given to the dialog directly
    // and not typed.
    dialog->setOffset(OCN_PI / 2.0, 2.0);
    FixStringT code;
    code.assignNarrow("POLE");
    dialog->setCode(code);
    EXPECT_TRUE(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SingleDisOffsetMeasDlgC::KEY_MEASURE)); }).empty());
    // From P (1010, 2020) back towards the station turned a quarter right.
    const double a = OCN_PI / 2.0 + 0.5 + OCN_PI;
    EXPECT_NEAR(dialog->getEasting(), 1010.0 + 2.0 * std::sin(a), 1e-9);
    EXPECT_NEAR(dialog->getNorthing(), 2020.0 + 2.0 * std::cos(a), 1e-9);
    EXPECT_TRUE(targets().empty());
    ASSERT_EQ(devSetStatus(160, 1), 0);
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SingleDisOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCNRecResultC::BOX_ID});
    EXPECT_FALSE(running());
    const std::vector<FSHipTargetC> stored = targets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::string(stored[0].getCode()), "POLE");
    EXPECT_NEAR(stored[0].getNorthing(), 2020.0 + 2.0 * std::cos(a), 1e-9);
    // This method gives a plan position alone, so the height is stored as invalid.
    EXPECT_EQ(stored[0].getHeight(), INVALID_DOUBLE);
}

// One sighting between two tangents. An empty list of boxes also means that the measurement is
// expected to store a target.
struct OcnSightingCaseT
{
    const char* what;
    double left;
    double right;
    double off; // the sighting's difference from the bisector
    // When set, the telescope stays on the right tangent and off is not used.
    bool onTangent;
    std::vector<int> boxes;
};

// The limit of 0.0001 rad belongs to the accepted side: exactly that much passes, 0.00011 is
// refused.
TEST_F(OffsetsProgramTest, TheCentreSightingMustLieOnTheBisectorAlsoAcrossNorth)
{
    const double tenth = 0.0001;
    const OcnSightingCaseT cases[] = {
        {"a tenth of a milliradian off", 1.0, 1.5, tenth, false, {}},
        {"beyond it", 1.0, 1.5, 0.00011, false, {OCNNotPosC::BOX_ID}},
        {"on a tangent", 1.0, 1.5, 0.0, true, {OCNNotPosC::BOX_ID}},
        // The bisector 2 pi - 0.00004, the sighting 0.00003: a hair apart.
        {"across north", 2.0 * OCN_PI - 0.10004, 0.09996, 0.00007, false, {}},
    };
    for (const OcnSightingCaseT& c : cases)
    {
        // Targets of earlier passes are still in the job, so each case looks at the increase.
        const std::size_t before = targets().size();
        startProgram();
        // With mode 6 the added distance is zero from the start, so a missing entry cannot raise a
        // box of its own here.
        ASSERT_EQ(devSetStatus(161, 6), 0);
        choose(SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID);
        tangents(c.left, c.right);
        // Across north a plain mean of the readings would point the opposite way. The opening from
        // 2 pi - 0.10004 to 0.09996 is 0.2, and half of it added to the left gives 2 pi - 0.00004.
        const double centre = ChineseCylinderOffsetMeasDlgC::bisector(c.left, c.right);
        // Brings the sum back below a full turn: 2 pi - 0.00004 + 0.00007 becomes 0.00003.
        double hz = c.onTangent ? c.right : std::fmod(centre + c.off, 2.0 * OCN_PI);
        // A tenth exactly, not a rounding beyond it.
        while (c.off == tenth && std::fabs(ChineseCylinderOffsetMeasDlgC::fromBisector(hz, centre)) > c.off)
            hz = std::nextafter(hz, 0.0);
        aim(hz);
        EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_MEASURE)); }), c.boxes)
            << c.what;
        EXPECT_EQ(targets().size(), before + (c.boxes.empty() ? 1u : 0u)) << c.what;
        // Measured: the tangents are to be taken again.
        EXPECT_EQ(cylinder()->hasLeft(), !c.boxes.empty()) << c.what;
        m_quill.reset();
    }
}

TEST_F(OffsetsProgramTest, APrismModeAsksForTheAddedDistanceAReflectorlessOneTakesZero)
{
    // The invalid added distance in the first row is not used in a calculation, since that case
    // ends at the box.
    struct
    {
        short mode;
        bool entered;
        std::vector<int> boxes;
        double added;
    } cases[] = {
        {1, false, {OCNInsertInfoC::BOX_ID}, INVALID_DOUBLE},
        {1, true, {}, 0.25},
        {6, false, {}, 0.0},
    };
    for (const auto& c : cases)
    {
        // Set before the dialog opens, because the added distance it starts with follows the mode.
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        startProgram();
        choose(SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID);
        EXPECT_EQ(cylinder()->getAddedDistance(), c.mode == 1 ? INVALID_DOUBLE : 0.0) << c.mode;
        tangents(1.0, 1.2);
        aim(1.1);
        if (c.entered)
            cylinder()->setAddedDistance(0.25);
        const std::size_t before = targets().size();
        EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_MEASURE)); }), c.boxes)
            << c.mode;
        ASSERT_EQ(targets().size(), before + (c.boxes.empty() ? 1u : 0u)) << c.mode;
        if (c.boxes.empty())
        {
            // 25 m slope at V 1.5, the added distance, then the radius.
            const double front = 25.0 * std::cos(OCN_PI / 2.0 - 1.5) + c.added;
            const double sinAlpha = std::sin(0.1);
            // The radius follows from r = (front + r) * sin(alpha), with alpha half the opening,
            // 0.1. In mode 1 front is 24.937 + 0.25 = 25.187, so r = 25.187 * 0.11091 = 2.793 and
            // the centre lies 27.981 from the station. In mode 6 front is 24.937 and r is 2.766.
            const double toCentre = front + front * sinAlpha / (1.0 - sinAlpha);
            EXPECT_NEAR(targets().back().getEasting(), 1000.0 + toCentre * std::sin(1.1), 1e-6) << c.mode;
            EXPECT_NEAR(cylinder()->getRadius(), front * sinAlpha / (1.0 - sinAlpha), 1e-9) << c.mode;
        }
        m_quill.reset();
    }
    ASSERT_EQ(devSetStatus(161, 0), 0);
}

TEST_F(OffsetsProgramTest, BeforeBothTangentsTheCentreKeyMeasuresNothing)
{
    ASSERT_EQ(devSetStatus(161, 6), 0);
    startProgram();
    choose(SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID);
    aim(1.0);
    ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_LEFT)); });
    // Counted after the left tangent, so that the comparison covers the centre key alone: the
    // refusal has to come before the distance measurement starts.
    const int measured = m_tmc.measurements;
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_MEASURE)); }),
              std::vector<int>{OCNInsertInfoC::BOX_ID});
    EXPECT_EQ(m_tmc.measurements, measured);
    EXPECT_TRUE(targets().empty());
}

TEST_F(OffsetsProgramTest, AFailedStoreKeepsTheAdvancedIdAndTheOldTextAndSaysNothingWasRecorded)
{
    startProgram();
    choose(SelectMethodDlgC::KEY_SINGLE_DISTANCE, SingleDisOffsetMeasDlgC::DIALOG_ID);
    SingleDisOffsetMeasDlgC* dialog = single();
    ASSERT_NE(dialog, nullptr);
    // The switch sits in the shared storage instance and has to be turned off again before
    // anything else is to be stored.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(dialog->storeResult(1.0, 2.0, INVALID_DOUBLE, nullptr), OffsetMethodDlgC::STORE_FAILED);
    // The dialog's own id has moved on although nothing was written, while text 11 still holds the
    // old one.
    EXPECT_EQ(narrow(dialog->getPointId()), "2");
    EXPECT_EQ(text(11), "1");
    // With a distance present the record reaches the store, so this box comes from the full
    // memory; the one further down comes from the missing distance.
    ASSERT_EQ(devSetStatus(160, 1), 0);
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SingleDisOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCNErrInfoC::BOX_ID});
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_TRUE(running());
    EXPECT_TRUE(targets().empty());
    // Without a distance nothing is tried.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(SingleDisOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCNErrInfoC::BOX_ID});
    EXPECT_TRUE(targets().empty());
}

TEST_F(OffsetsProgramTest, RecordsToTheSerialInterfaceStoreNothingSayItAndEndAsAfterARecord)
{
    ASSERT_EQ(devSetStatus(161, 6), 0);
    startProgram();
    choose(SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID);
    tangents(1.0, 1.2);
    aim(1.1);
    // In the cylinder method the measure key itself stores the target and moves the point number
    // on, unlike in the single distance method.
    ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_MEASURE)); });
    ASSERT_EQ(targets().size(), 1u);
    ASSERT_EQ(text(11), "2");
    ASSERT_EQ(devSetStatus(76, 1), 0);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    EXPECT_EQ(ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_RECORD)); }),
              std::vector<int>{OCN_BOX_SERIAL});
    ASSERT_EQ(devSetStatus(76, 0), 0);
    // The program ends just as after a stored record, though the number of targets and the point
    // number stay as they were.
    EXPECT_FALSE(running());
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(text(11), "2");
}

// Both the height and status 168 are set aside while a method shows. They have to come back at two
// places, when the menu opens over the method and when the method is left, and be set aside again
// when the menu closes.
TEST_F(OffsetsProgramTest, TheReflectorHeightIsZeroWhileAMethodShowsAndBackUnderTheMenu)
{
    ASSERT_EQ(devSetSysValue(87, 1.3, false), 0);
    ASSERT_EQ(devSetStatus(168, 1), 0);
    for (const std::int16_t method :
         {SelectMethodDlgC::KEY_ANGLE, SelectMethodDlgC::KEY_SINGLE_DISTANCE, SelectMethodDlgC::KEY_CYLINDER})
    {
        startProgram();
        ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(method)); });
        EXPECT_EQ(value(87), 0.0) << method;
        EXPECT_EQ(status(168), 0) << method;
        deliverKey(KEY_SYSTEM);
        ASSERT_EQ(topId(), ChineseOffsetMeasureApplC::FNC_DIALOG);
        EXPECT_EQ(value(87), 1.3) << method;
        EXPECT_EQ(status(168), 1) << method;
        // The first escape closes the menu and leaves the method standing; the second one further
        // down ends the program.
        ocnBoxes([&] { deliverKey(KEY_ESC); });
        ASSERT_TRUE(running()) << method;
        EXPECT_EQ(value(87), 0.0) << method;
        EXPECT_EQ(status(168), 0) << method;
        ocnBoxes([&] { deliverKey(KEY_ESC); });
        EXPECT_FALSE(running()) << method;
        EXPECT_EQ(value(87), 1.3) << method;
        EXPECT_EQ(status(168), 1) << method;
        m_quill.reset();
    }
}

TEST_F(OffsetsProgramTest, GoldenFramesOfTheCylinderAndTheBoxes)
{
    ASSERT_EQ(devSetStatus(161, 6), 0);
    startProgram();
    choose(SelectMethodDlgC::KEY_CYLINDER, ChineseCylinderOffsetMeasDlgC::DIALOG_ID);
    expectGoldenFrame("w94_offsets_31551");
    tangents(1.0, 1.2);
    aim(1.1);
    ocnBoxes([&] { ASSERT_TRUE(pressSoftkey(ChineseCylinderOffsetMeasDlgC::KEY_MEASURE)); });
    ASSERT_EQ(targets().size(), 1u);
    // The centre's page.
    deliverKey(KEY_63);
    expectGoldenFrame("w94_offsets_31551_result");
    // The boxes are built directly, so their frames do not depend on the situations that raise
    // them.
    OCNInsertInfoC insert;
    expectGoldenBoxFrame("w94_offsets_box_31575", insert);
    OCNErrInfoC error;
    expectGoldenBoxFrame("w94_offsets_box_31576", error);
    OCNRecResultC recorded;
    expectGoldenBoxFrame("w94_offsets_box_31577", recorded);
    OCNNotPosC notPos;
    expectGoldenBoxFrame("w94_offsets_box_31578", notPos);
    ASSERT_EQ(devSetStatus(161, 0), 0);
}
} // namespace
