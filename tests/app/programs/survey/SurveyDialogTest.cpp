// The survey program through the real main object, dialogs, softkeys,
// boxes and job files: the running and individual point ids with the
// double-point check, measure and record, record only (once and 500
// times), the fields after recording, set Hz to zero, the quick dialog's
// leaving page, the station input and set Hz, the prism constant and ppm
// texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "SurveyFixture.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/station/StationInputDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/programs/station/TacSetHzDlgC.h"
#include "app/programs/survey/TacQuickDlgC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
using namespace survey;

constexpr std::int16_t SURVEY_ALL = 2653;
constexpr std::int16_t SURVEY_REC = 2654;
constexpr std::int16_t SURVEY_DIST = 2655;
constexpr std::int16_t SURVEY_HZ0 = 2658;
constexpr std::int16_t SURVEY_SEQUENCE = 2660;
constexpr std::int16_t SURVEY_REC_500 = 2663;
constexpr std::int16_t SURVEY_STATION = 2664;
constexpr std::int16_t SURVEY_SET_HZ = 2666;
constexpr std::int16_t SURVEY_HZ_DIRECTION = 2665;

// The status pool, reporting the Hz counting direction (171) as fixed when asked.
class FixedDirectionD : public StatusPoolIC
{
public:
    explicit FixedDirectionD(StatusPoolIC* inner) : m_inner(inner) {}
    short getStatus(unsigned short id, short& value) override { return m_inner->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override { return m_inner->setStatus(id, value); }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        const short rc = m_inner->getStatusInfo(id, maximum, readable, writable, fixed);
        if (id == 171 && fix)
            fixed = true;
        return rc;
    }
    bool fix = false;

private:
    StatusPoolIC* m_inner;
};

// The pools of the observation double, refusing the Hz circle when asked.
class HzRefusingD : public SPLMgrIC
{
public:
    explicit HzRefusingD(SPLMgrIC* inner) : m_inner(inner) {}
    short getSysValue(unsigned short id, double& d, double& s, int c, VALUE_RELATION r) override
    {
        return m_inner->getSysValue(id, d, s, c, r);
    }
    short setSysValue(unsigned short id, double value, bool convert, int c, VALUE_RELATION r) override
    {
        if (id == 21 && refuse)
            return DEV_RC_REFUSED;
        if (id == 21)
            lastHz = value;
        return m_inner->setSysValue(id, value, convert, c, r);
    }
    short setHzAngle(double value, bool convert) override
    {
        if (refuse)
            return DEV_RC_REFUSED;
        lastHz = value;
        return m_inner->setHzAngle(value, convert);
    }
    short getSysInfo(unsigned short id, SPL_UNIT& u, bool& m, bool& r, bool& w, char& p, int c) override
    {
        return m_inner->getSysInfo(id, u, m, r, w, p, c);
    }
    short getSysAscii(unsigned short id, char* text, int c) override { return m_inner->getSysAscii(id, text, c); }
    short setSysAscii(unsigned short id, const char* text, int c) override
    {
        return m_inner->setSysAscii(id, text, c);
    }
    bool refuse = false;
    double lastHz = INVALID_DOUBLE;

private:
    SPLMgrIC* m_inner;
};

class SurveyDialogTest : public SurveyFixture
{
protected:
    static std::string narrowOf(const FixStringT& text) { return narrow(text); }
    static std::string labelOf(TEXT_ID id)
    {
        FixStringT label;
        label.loadText(id);
        return narrow(label);
    }
    // The operator typed the id into the point-id field.
    void typePointId(const char* id)
    {
        TacBaseDlgC* d = dialog();
        d->getPointId().assignNarrow(id);
        auto* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&d->getPointIdField());
        CommandC* c = command;
        d->filterCommand(c);
        delete c;
    }
    static bool invalid(double value) { return !(value < INVALID_DOUBLE); }
};

TEST_F(SurveyDialogTest, FromTheProgramsMenuTheSetupPanelComesFirstAndEscBringsItBack)
{
    startSurvey(2600, true);
    auto top = [&]() -> DialogAdgC* {
        ApplicationC* appl = m_quill->getTopApplication();
        return appl != nullptr && dynamic_cast<TacApplC*>(appl) != nullptr ? appl->getTopDialog() : nullptr;
    };
    ASSERT_NE(dynamic_cast<InitDlgC*>(top()), nullptr);
    EXPECT_EQ(top()->getId(), InitDlgC::LAYOUT_PROGRAMS);

    // Confirmed with records to the job: the station and the orientation
    // are recorded and the full survey dialog takes the panel's place.
    // The test job has no corrections, so the start opens the default job.
    // No box: the only dialog shown is the survey's own.
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); }), std::vector<int>{2600});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getId(), 2600);
    EXPECT_NE(text(913), "SITE");
    EXPECT_FALSE(rows(text(913).c_str()).empty());

    // ESC in the survey goes back to a fresh panel.
    deliverKey(KEY_ESC);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getId(), InitDlgC::LAYOUT_PROGRAMS);

    // Everything set but records going to the serial interface: told so, and the panel stays.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); }), std::vector<int>{6250});
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getId(), InitDlgC::LAYOUT_PROGRAMS);

    // ESC on the panel ends the program (the main object alone keeps its
    // last application, so the command is looked at).
    draw();
    CommandC* command = nullptr;
    EventC* esc = keyEvent(KEY_ESC);
    m_quill->handleEvent(esc, command);
    delete esc;
    ApplCmdC* end = toApplCmd(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
}

TEST_F(SurveyDialogTest, TheFncKeyOpensTheFunctionMenuWithTheSurveyCodes)
{
    startSurvey();
    deliverKey(KEY_SYSTEM);
    auto* menu = dynamic_cast<FncDlgC*>(m_quill->getTopApplication()->getTopDialog());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getRecordingCode(), 107);
    EXPECT_EQ(menu->getCallerCode(), 107);
    EXPECT_EQ(menu->getCodingSubId(), 48);
    // Closing it shows the survey dialog again.
    deliverKey(KEY_ESC);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getId(), 2600);
}

TEST_F(SurveyDialogTest, TheRunningIdSkipsUsedIdsAndMeasureAndRecordStoresItAndMovesOn)
{
    recordIds({"1", "2", "3", "4", "5"});
    setText(11, "3");
    TacApplC& appl = startSurvey();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(narrowOf(dialog()->getPointId()), "6");
    EXPECT_EQ(narrowOf(dialog()->getSequenceLabel()), labelOf(TacBaseDlgC::RUNNING_LABEL));

    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    EXPECT_EQ(m_tmc.measurements, 1);
    EXPECT_EQ(measuredIds(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    const FSMeasurementC last = measurements().back();
    EXPECT_EQ(last.getAppId(), 107);
    EXPECT_TRUE(last.hasDistance());
    EXPECT_DOUBLE_EQ(last.getSlopeDistance(), 25.0);
    EXPECT_EQ(narrowOf(dialog()->getPointId()), "7");
    EXPECT_EQ(text(11), "7");
    EXPECT_FALSE(appl.m_measured);

    // The measure-and-record key does the same.
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(measuredIds().back(), "7");
    EXPECT_EQ(narrowOf(dialog()->getPointId()), "8");
}

// Mended: with Hz unreadable as a number (NaN) REC and ALL stored Hz = NaN
// in the job. Both now take the failed-read path: its box, nothing stored,
// the point id stays.
TEST_F(SurveyDialogTest, AnHzThatIsNoNumberIsNotRecordedByRecOrAll)
{
    startSurvey();
    m_observation->values[21] = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RecordingRowT> before = rows();
    for (std::int16_t key : {SURVEY_REC, SURVEY_ALL})
    {
        SCOPED_TRACE(key);
        bool pressed = false;
        EXPECT_EQ(boxesOf([&] { pressed = pressSoftkey(key); }), std::vector<int>{6070});
        EXPECT_TRUE(pressed);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(narrowOf(dialog()->getPointId()), "1");
    }
    // Readable again: recorded as usual.
    m_observation->values[21] = 0.5;
    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    EXPECT_EQ(measuredIds(), std::vector<std::string>{"1"});
}

TEST_F(SurveyDialogTest, ATypedIdInUseIsToldAndMovesToTheNextFreeId)
{
    recordIds({"1", "2", "3"});
    startSurvey();
    const std::vector<int> shown = boxesOf([&] { typePointId("2"); });
    EXPECT_EQ(shown, std::vector<int>{6580});
    EXPECT_EQ(narrowOf(dialog()->getPointId()), "4");
    EXPECT_EQ(text(11), "4");
}

TEST_F(SurveyDialogTest, TheIndividualIdRecordsOnePointThenTheRunningSequenceIsBack)
{
    recordIds({"1"});
    startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_SEQUENCE));
    EXPECT_EQ(status(185), 1);
    EXPECT_EQ(narrowOf(dialog()->getSequenceLabel()),
              labelOf(TacBaseDlgC::INDIVIDUAL_LABEL));
    typePointId("TREE7");
    EXPECT_EQ(text(910), "TREE7");

    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    EXPECT_EQ(measuredIds().back(), "TREE7");
    EXPECT_EQ(status(185), 0);
    EXPECT_EQ(narrowOf(dialog()->getSequenceLabel()), labelOf(TacBaseDlgC::RUNNING_LABEL));
    EXPECT_EQ(narrowOf(dialog()->getPointId()), "2");
}

TEST_F(SurveyDialogTest, RecordOnlyMarksTheDistanceOnlyAfterAMeasurement)
{
    TacApplC& appl = startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_DIST));
    EXPECT_TRUE(appl.m_measured);
    EXPECT_TRUE(measuredIds().empty());
    ASSERT_TRUE(pressSoftkey(SURVEY_REC));
    ASSERT_EQ(measuredIds(), std::vector<std::string>{"1"});
    EXPECT_TRUE(measurements().back().hasDistance());
    EXPECT_FALSE(appl.m_measured);

    ASSERT_TRUE(pressSoftkey(SURVEY_REC));
    ASSERT_EQ(measuredIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(measurements().back().hasDistance());
}

TEST_F(SurveyDialogTest, AfterRecordingWithoutTrackingOnlyTheKeptFieldsHoldThePoint)
{
    startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_DIST));
    EXPECT_DOUBLE_EQ(dialog()->getValue(TacBaseDlgC::SLOPE_MEASURED), 25.0);
    EXPECT_DOUBLE_EQ(dialog()->getValue(TacBaseDlgC::EASTING_CURRENT), 1010.0);
    ASSERT_TRUE(pressSoftkey(SURVEY_REC));
    for (std::int16_t offset : {32, 33, 35, 37, 38, 40, 41, 42, 43, 44, 45})
        EXPECT_TRUE(invalid(dialog()->getValue(offset))) << offset;
    const std::pair<std::int16_t, double> kept[] = {{34, 25.0}, {36, 24.9}, {39, 1.2},
                                                    {46, 1010.0}, {47, 2020.0}, {48, 101.0}};
    for (const auto& [offset, expected] : kept)
        EXPECT_DOUBLE_EQ(dialog()->getValue(offset), expected) << offset;
    EXPECT_DOUBLE_EQ(dialog()->getValue(TacBaseDlgC::HZ), 0.5);
}

// The last page's prism constant and ppm are texts that carry their units;
// unreadable values leave them empty (two unreadable ppm values once added
// up to "inf").
TEST_F(SurveyDialogTest, ThePrismConstantAndPpmCarryTheirUnitsAndUnreadableOnesStayEmpty)
{
    m_observation->values[58] = -0.0344;
    m_observation->values[522] = 12.4;
    m_observation->values[525] = -2.0;
    startSurvey();
    EXPECT_EQ(narrowOf(dialog()->getPrismConstantText()), "-34 mm");
    EXPECT_EQ(narrowOf(dialog()->getPpmText()), "10 ppm");

    const auto restart = [this] {
        m_quill.reset();
        QuillIC::install(nullptr);
        startSurvey();
    };
    for (unsigned short id : {58, 522, 525})
        m_observation->failing[id] = DEV_RC_FAILED;
    restart();
    EXPECT_EQ(narrowOf(dialog()->getPrismConstantText()), "");
    EXPECT_EQ(narrowOf(dialog()->getPpmText()), "");
    m_observation->failing.erase(525);
    restart();
    EXPECT_EQ(narrowOf(dialog()->getPpmText()), "");
}

TEST_F(SurveyDialogTest, TheRepeatSoftkeyRecordsTheLastMeasurement500Times)
{
    startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_DIST));
    // The repeat key sits on the code pages.
    draw();
    auto* tree = dynamic_cast<DialogWdgC*>(dialog()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    tree->nextPage();
    ASSERT_TRUE(pressSoftkey(SURVEY_REC_500));
    const std::vector<std::string> ids = measuredIds();
    ASSERT_EQ(ids.size(), 500u);
    EXPECT_EQ(ids.front(), "1");
    EXPECT_EQ(ids.back(), "500");
    EXPECT_EQ(m_tmc.measurements, 1);
}

TEST_F(SurveyDialogTest, HzToZeroCopiesTheFaceAndARefusalOnlyBeeps)
{
    HzRefusingD refusing(SPLMgrIC::instance());
    SPLMgrIC::install(&refusing);
    m_observation->values.erase(21);
    ASSERT_EQ(devSetStatus(122, 1), 0);
    startSurvey();

    refusing.refuse = true;
    const int beeps = calls("beepAlarm");
    pushKey(KEY_SOFT1); // the box's yes
    ASSERT_TRUE(pressSoftkey(SURVEY_HZ0));
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(status(121), 0);
    EXPECT_DOUBLE_EQ(value(426), 0.5);

    refusing.refuse = false;
    pushKey(KEY_SOFT1);
    ASSERT_TRUE(pressSoftkey(SURVEY_HZ0));
    EXPECT_EQ(status(121), 1);
    EXPECT_DOUBLE_EQ(value(426), 0.0);
    drainPending();
    m_quill.reset();
    SPLMgrIC::install(m_observation.get());
}

TEST_F(SurveyDialogTest, TheHzDirectionTogglesWithItsBoxAndAFixedOneOnlyTellsSo)
{
    StatusPoolIC* real = StatusPoolIC::instance();
    FixedDirectionD pool(real);
    StatusPoolIC::install(&pool);
    startSurvey();
    const auto option = [&] {
        const SoftkeysAdgC::EntryT* entry = dialog()->getSoftkeys().findEntry(SURVEY_HZ_DIRECTION);
        return entry != nullptr ? entry->option : -1;
    };
    EXPECT_EQ(option(), TacBaseDlgC::HZ_RIGHT_OPTION);
    std::vector<int> shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(SURVEY_HZ_DIRECTION)); });
    EXPECT_EQ(shown, std::vector<int>{6705});
    EXPECT_EQ(status(171), 1);
    EXPECT_EQ(option(), TacBaseDlgC::HZ_LEFT_OPTION);
    shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(SURVEY_HZ_DIRECTION)); });
    EXPECT_EQ(shown, std::vector<int>{6710});
    EXPECT_EQ(status(171), 0);

    pool.fix = true;
    shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(SURVEY_HZ_DIRECTION)); });
    EXPECT_EQ(shown, std::vector<int>{6260});
    EXPECT_EQ(status(171), 0);
    m_quill.reset();
    StatusPoolIC::install(real);
}

TEST_F(SurveyDialogTest, TheQuickDialogEndsTheProgramOnItsLeavingPage)
{
    startSurvey(TacQuickDlgC::DIALOG_ID);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getId(), 2700);
    // Page on to the last page: its caption leaves the program.
    for (int i = 0; i < 8 && m_pending.isEmpty(); ++i)
    {
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(dialog()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
    }
    EventC* queued = m_pending.pop();
    ASSERT_NE(queued, nullptr);
    ASSERT_NE(KeyEvtC::fromEvent(queued), nullptr);
    EXPECT_EQ(KeyEvtC::fromEvent(queued)->getKeyCode(), KEY_ESC);
    draw();
    CommandC* command = nullptr;
    m_quill->handleEvent(queued, command);
    delete queued;
    ApplCmdC* end = toApplCmd(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
}

TEST_F(SurveyDialogTest, StationInputUnchangedWritesNothingAndAStationWithoutCoordinatesIsAccepted)
{
    recordIds({"1"});
    startSurvey();
    const std::size_t before = rows().size();
    ASSERT_TRUE(pressSoftkey(SURVEY_STATION));
    ASSERT_EQ(m_quill->getTopApplication()->getTopDialog()->getId(), StationInputDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(StationInputDlgC::SOFTKEY_ACCEPT));
    EXPECT_EQ(m_quill->getTopApplication()->getTopDialog()->getId(), 2600);
    EXPECT_EQ(rows().size(), before);

    StationInputDlgC input(107, 0);
    input.getInput().pointId.clear();
    input.getInput().easting = INVALID_DOUBLE;
    EXPECT_TRUE(input.accept());
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), before + 1);
    FSStationC station;
    ASSERT_TRUE(station.load(refOf(after.back())));
    EXPECT_STREQ(station.getPointId(), text(912).c_str());
}

TEST_F(SurveyDialogTest, SetHzTurnsANegativeDirectionOffersTheNextBacksightAndCopiesTheFace)
{
    HzRefusingD circle(m_observation.get());
    SPLMgrIC::install(&circle);
    ASSERT_EQ(devSetStatus(122, 1), 0);
    setText(72, "BS");
    startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_SET_HZ));
    auto* setHz = dynamic_cast<TacSetHzDlgC*>(m_quill->getTopApplication()->getTopDialog());
    ASSERT_NE(setHz, nullptr);
    EXPECT_EQ(narrowOf(setHz->getBacksightId()), "BS1");
    setHz->setEnteredHz(-0.5);
    ASSERT_TRUE(pressSoftkey(TacSetHzDlgC::SOFTKEY_SET));
    // Set: the dialog closed itself.
    EXPECT_EQ(m_quill->getTopApplication()->getTopDialog()->getId(), 2600);
    const double expected = 2.0 * 3.14159265358979323846 - 0.5;
    EXPECT_NEAR(circle.lastHz, expected, 1e-9);
    EXPECT_NEAR(value(426), expected, 1e-9);
    EXPECT_EQ(text(72), "BS1");
    // Set on face II: a reading on face I is turned by a half turn.
    EXPECT_EQ(status(121), 1);
    FSOrientationResultC orientation;
    const std::vector<RecordingRowT> all = rows();
    ASSERT_FALSE(all.empty());
    ASSERT_TRUE(orientation.load(refOf(all.back())));
    EXPECT_STREQ(orientation.getPointId(), "BS1");
    m_quill.reset();
    SPLMgrIC::install(m_observation.get());
}
// The set-up panel's start stores what is unset (a default job with its
// corrections, the station, the orientation) and only then opens the
// survey: a write the job refuses shows the memory box, leaves the job and
// the current job as they were, no box about a default station, and the
// panel stays; once the job takes it, the same start goes on.
TEST_F(SurveyDialogTest, APanelStartTheJobRefusesStaysOnThePanel)
{
    struct RowT
    {
        const char* what;
        bool usableJob; // with corrections: only the station is stored
        bool memoryFull;
    };
    for (const RowT& row : {RowT{"default job refused", false, true}, RowT{"station refused", true, false}})
    {
        SCOPED_TRACE(row.what);
        if (row.usableJob)
            ASSERT_TRUE(recordCorrections(107, 0, false, nullptr));
        startSurvey(2600, true);
        ASSERT_NE(dynamic_cast<InitDlgC*>(top()), nullptr);
        const std::vector<RecordingRowT> before = rows();
        if (row.memoryFull)
            FSStorageC::getInstance()->setMemoryFull(true);
        else
            ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 2"));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        FSStorageC::getInstance()->setMemoryFull(false);
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6290), 0);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 2600), 0);
        EXPECT_EQ(topId(), InitDlgC::LAYOUT_PROGRAMS);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(text(913), "SITE");
        EXPECT_FALSE(inTransaction());

        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        EXPECT_EQ(topId(), 2600);
        m_quill.reset();
        setText(913, "SITE");
    }
}

// Without a station in force the panel's start records the default station
// "0" at 0,0,0 and the job's first orientation takes the current Hz (426):
// the station or the orientation refused by the job shows the memory box
// once and leaves the station id, its coordinates and the orientation as
// they were, the job unchanged, the panel on top; once the job takes them
// the same start sets them and goes on.
TEST_F(SurveyDialogTest, APanelStartTheJobRefusesKeepsTheStationAndOrientationInForce)
{
    struct RowT
    {
        const char* what;
        int refusedType;
    };
    ASSERT_TRUE(recordCorrections(107, 0, false, nullptr));
    for (const RowT& row : {RowT{"orientation refused", 7}, RowT{"station refused", 2}})
    {
        SCOPED_TRACE(row.what);
        setText(912, "");
        ASSERT_EQ(devSetSysValue(84, INVALID_DOUBLE, false), 0);
        ASSERT_EQ(devSetSysValue(85, INVALID_DOUBLE, false), 0);
        ASSERT_EQ(devSetSysValue(86, 7.5, false), 0);
        ASSERT_EQ(devSetSysValue(426, 1.25, false), 0);
        startSurvey(2600, true);
        ASSERT_NE(dynamic_cast<InitDlgC*>(top()), nullptr);
        const std::vector<RecordingRowT> before = rows();
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(row.refusedType)));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(topId(), InitDlgC::LAYOUT_PROGRAMS);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(text(912), "");
        EXPECT_TRUE(invalid(value(84)));
        EXPECT_TRUE(invalid(value(85)));
        EXPECT_DOUBLE_EQ(value(86), 7.5);
        EXPECT_DOUBLE_EQ(value(426), 1.25);

        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        EXPECT_EQ(topId(), 2600);
        EXPECT_EQ(text(912), "0");
        EXPECT_DOUBLE_EQ(value(84), 0.0);
        EXPECT_DOUBLE_EQ(value(86), 0.0);
        const std::vector<RecordingRowT> after = rows();
        ASSERT_GT(after.size(), before.size());
        FSStationC station;
        ASSERT_TRUE(station.load(refOf(after[before.size()])));
        EXPECT_STREQ(station.getPointId(), "0");
        m_quill.reset();
    }
    // The first start set the job's first orientation from the circle.
    FSOrientationResultC orientation;
    bool found = false;
    for (const RecordingRowT& r : rows())
        if (r.type == 7 && !found)
            found = orientation.load(refOf(r));
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(orientation.getAzimuth(), 0.5);
}

// Set Hz without a station in force records the default station "0" at
// 0,0,0 with its orientation: the station or the orientation refused leaves
// the station id and coordinates, the circle and the orientation in force as
// they were, one memory box, the job unchanged; Set again stores them.
TEST_F(SurveyDialogTest, SetHzWithoutAStationTheJobRefusesKeepsTheStationInForce)
{
    HzRefusingD circle(m_observation.get());
    SPLMgrIC::install(&circle);
    setText(72, "BS");
    for (const int refusedType : {2, 7})
    {
        SCOPED_TRACE(refusedType);
        setText(912, "");
        ASSERT_EQ(devSetSysValue(84, INVALID_DOUBLE, false), 0);
        ASSERT_EQ(devSetSysValue(85, INVALID_DOUBLE, false), 0);
        ASSERT_EQ(devSetSysValue(86, 7.5, false), 0);
        ASSERT_EQ(devSetSysValue(426, 1.25, false), 0);
        startSurvey();
        const std::vector<RecordingRowT> before = rows();
        ASSERT_EQ(std::count_if(before.begin(), before.end(), [](const RecordingRowT& r) { return r.type == 2; }), 0);
        circle.lastHz = -1.0;
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(refusedType)));
        ASSERT_TRUE(pressSoftkey(SURVEY_SET_HZ));
        auto* setHz = dynamic_cast<TacSetHzDlgC*>(top());
        ASSERT_NE(setHz, nullptr);
        setHz->setEnteredHz(0.5);
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TacSetHzDlgC::SOFTKEY_SET)); });
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(circle.lastHz, -1.0);
        EXPECT_EQ(text(72), "BS");
        EXPECT_EQ(text(912), "");
        EXPECT_TRUE(invalid(value(84)));
        EXPECT_TRUE(invalid(value(85)));
        EXPECT_DOUBLE_EQ(value(86), 7.5);
        EXPECT_DOUBLE_EQ(value(426), 1.25);
        ASSERT_EQ(top(), setHz);
        m_quill.reset();
    }
    startSurvey();
    ASSERT_TRUE(pressSoftkey(SURVEY_SET_HZ));
    auto* setHz = dynamic_cast<TacSetHzDlgC*>(top());
    ASSERT_NE(setHz, nullptr);
    setHz->setEnteredHz(0.5);
    const std::vector<RecordingRowT> before = rows();
    const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TacSetHzDlgC::SOFTKEY_SET)); });
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 0);
    EXPECT_EQ(topId(), 2600);
    EXPECT_NEAR(circle.lastHz, 0.5, 1e-9);
    EXPECT_EQ(text(912), "0");
    EXPECT_DOUBLE_EQ(value(84), 0.0);
    EXPECT_DOUBLE_EQ(value(85), 0.0);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const RecordingRowT& r) { return r.type == 2; }), 1);
    m_quill.reset();
    SPLMgrIC::install(m_observation.get());
}

// Set Hz writes the corrections, the station and the orientation (its
// target and result) in one transaction, and the circle is set only with
// them: the result refused by the medium leaves none of them, the circle and
// the orientation in force as they were, and the dialog with its entry; Set
// again once the medium takes it stores all and sets the circle.
TEST_F(SurveyDialogTest, SetHzStoresItsStationAndOrientationTogetherOrNotAtAll)
{
    HzRefusingD circle(m_observation.get());
    SPLMgrIC::install(&circle);
    setText(72, "BS");
    ASSERT_EQ(devSetSysValue(426, 1.25, false), 0);
    startSurvey();
    const std::vector<RecordingRowT> before = rows();
    circle.lastHz = -1.0;
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 7"));
    ASSERT_TRUE(pressSoftkey(SURVEY_SET_HZ));
    auto* setHz = dynamic_cast<TacSetHzDlgC*>(m_quill->getTopApplication()->getTopDialog());
    ASSERT_NE(setHz, nullptr);
    const std::string backsight = narrowOf(setHz->getBacksightId());
    setHz->setEnteredHz(0.5);
    const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(TacSetHzDlgC::SOFTKEY_SET)); });
    allowWrites();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(circle.lastHz, -1.0);
    EXPECT_EQ(text(72), "BS");
    EXPECT_DOUBLE_EQ(value(426), 1.25);
    ASSERT_EQ(m_quill->getTopApplication()->getTopDialog(), setHz);

    ASSERT_TRUE(pressSoftkey(TacSetHzDlgC::SOFTKEY_SET));
    EXPECT_EQ(m_quill->getTopApplication()->getTopDialog()->getId(), 2600);
    EXPECT_NEAR(circle.lastHz, 0.5, 1e-9);
    EXPECT_NEAR(value(426), 0.5, 1e-9);
    EXPECT_EQ(text(72), backsight);
    FSOrientationResultC orientation;
    const std::vector<RecordingRowT> all = rows();
    ASSERT_GT(all.size(), before.size());
    ASSERT_TRUE(orientation.load(refOf(all.back())));
    EXPECT_EQ(orientation.getPointId(), backsight);
    m_quill.reset();
    SPLMgrIC::install(m_observation.get());
}

// The station input sets the station in force only with its record: a
// station the medium refuses shows the memory box, leaves the job and the
// station in force as they were, and keeps the dialog with its entry.
TEST_F(SurveyDialogTest, AStationInputTheJobRefusesLeavesTheStationInForce)
{
    startSurvey();
    setText(912, "OLD");
    ASSERT_EQ(devSetSysValue(84, 10.0, false), 0);
    ASSERT_EQ(devSetSysValue(88, 1.5, false), 0);
    const std::vector<RecordingRowT> before = rows();
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 2"));
    ASSERT_TRUE(pressSoftkey(SURVEY_STATION));
    auto* input = dynamic_cast<StationInputDlgC*>(m_quill->getTopApplication()->getTopDialog());
    ASSERT_NE(input, nullptr);
    input->getInput().pointId.assignNarrow("ST9");
    input->getInput().easting = 700.0;
    input->getInput().northing = 800.0;
    input->getInput().instrumentHeight = 1.62;
    const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(StationInputDlgC::SOFTKEY_ACCEPT)); });
    allowWrites();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(text(912), "OLD");
    EXPECT_DOUBLE_EQ(value(84), 10.0);
    EXPECT_DOUBLE_EQ(value(88), 1.5);
    ASSERT_EQ(m_quill->getTopApplication()->getTopDialog(), input);
    EXPECT_EQ(narrowOf(input->getInput().pointId), "ST9");

    ASSERT_TRUE(pressSoftkey(StationInputDlgC::SOFTKEY_ACCEPT));
    EXPECT_EQ(m_quill->getTopApplication()->getTopDialog()->getId(), 2600);
    EXPECT_EQ(text(912), "ST9");
    EXPECT_DOUBLE_EQ(value(84), 700.0);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_GT(after.size(), before.size());
    FSStationC station;
    ASSERT_TRUE(station.load(refOf(after.back())));
    EXPECT_STREQ(station.getPointId(), "ST9");
    EXPECT_DOUBLE_EQ(station.getEasting(), 700.0);
}
} // namespace
