// The system information, the software and hardware information and the
// service dialogs on real job files, the real pools and the layouts of the
// language file (a monochrome test display): the service date shown and
// stored, the hidden key sequence, the job browser, the measuring keys, the
// temperature and type texts, the program pages, the access code, the model
// row, the reset of all settings and the clearing behind softkey 1024.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RecordingFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/InfoApplBaseC.h"
#include "app/settings/MnuCleanInfoC.h"
#include "app/settings/MnuHwOptionsDlgC.h"
#include "app/settings/MnuSWInfoDlgC.h"
#include "app/settings/MnuServDateDlgC.h"
#include "app/settings/MnuSysInfoDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/settings/ServiceAccessCodeSettingC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSJobIteratorC.h"
#include "platform/RegistryC.h"

namespace
{
using namespace recording;

// The instrument's device properties, as the test sets them.
class PropertiesD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // Adds the ids of the set to what the base class answers. A test can switch a property on this
    // way, but it cannot take away one that the base reports.
    bool hasProperty(int id) override { return properties.count(id) != 0 || entry::UtilityD::hasProperty(id); }
    std::set<int> properties;
};

// Adds date, text and command helpers to the recording fixture. The settings cache is dropped
// before and after each case, so that no case sees values cached from the pools of another.
class SysInfoTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        // Comes after the base set-up, so that the next use of the cache builds it from the pools
        // of this case.
        SettingsCacheC::destroyInstance();
    }
    void TearDown() override
    {
        // The singletons are dropped before the base class tears down, while what they may refer
        // to is still there.
        SettingsCacheC::destroyInstance();
        // Clearing everything asks the code list manager for the current
        // code, which makes it: it must not outlive this case's root.
        CodeListManagerC::destroyInstance();
        RecordingFixture::TearDown();
    }
    static TimeStampT today(int days = 0)
    {
        // Gives midnight of the current day moved by the given days, which may be negative.
        // Dropping the time of day makes comparisons depend on the date alone.
        TimeStampT now;
        makeCurrentTimeStamp(now);
        TimeStampT day;
        day.set(now.getYear(), now.getMonth(), now.getDay(), 0, 0, 0);
        day.addDays(days);
        return day;
    }
    static std::string dateText(const TimeStampT& stamp)
    {
        FixStringT text;
        formatDateText(stamp, text);
        // Zero-filled, so the result is a terminated string even if nothing is written. A stamp
        // that is no date gives an empty text, and the cases use that as their mark for no date.
        char narrow[16] = {};
        text.toNarrow(narrow, sizeof narrow);
        return narrow;
    }
    static std::string narrow(const FixStringT& text)
    {
        char out[128] = {};
        text.toNarrow(out, sizeof out);
        return out;
    }
    // The key to the shown dialog; the command it answered (owned by the caller).
    static CommandC* press(DialogAdgC& dialog, std::int32_t code)
    {
        // The event belongs to this helper and is deleted here. The command stays null when the
        // dialog gives no answer, and a caller can delete the result either way.
        KeyEvtC* key = keyEvent(code);
        CommandC* command = nullptr;
        dialog.handleEvent(key, command);
        delete key;
        return command;
    }
    // Whether the command opens the dialog of that id; frees both.
    static bool opens(CommandC* command, std::int16_t id)
    {
        DlgCmdC* open = DlgCmdC::fromCommand(command);
        // The result is worked out before anything is freed. The dialog is deleted only for an
        // open operation, and before the command, since it is reached through it.
        const bool result = open != nullptr && open->getOperation() == DLG_OP_OPEN && open->getDialog() != nullptr &&
                            open->getDialog()->getId() == id;
        if (open != nullptr && open->getOperation() == DLG_OP_OPEN)
            delete open->getDialog();
        delete command;
        return result;
    }
    static int jobCount()
    {
        // A new iterator for each call, so the count follows jobs that were made or deleted since
        // the last one.
        FSJobIteratorC jobs;
        return jobs.count();
    }
};

TEST_F(SysInfoTest, TheServiceDateShownFollowsTheReminderAndTheStoredText)
{
    // The lambda is called on the spot so that the finished date can be const. The calendar year
    // is added to midnight of today, as the dialog is expected to do when nothing is stored.
    const TimeStampT nextYear = [] {
        TimeStampT day = today();
        day.addYears(1);
        return day;
    }();
    struct CaseT
    {
        short reminder;
        const char* text;
        std::string expected; // "" no date
    };
    const CaseT cases[] = {
        {1, "15062031", ""},                // reminder off: no date
        {0, "", dateText(nextYear)},        // nothing stored: today plus one year
        {0, "15062031", "15062031"},        // the stored date
        {0, "XX15062031", "15062031"},      // only the last eight characters
        {0, "1506", ""},                    // too short to be a date
        {0, "31022031", ""},                // no such day
    };
    for (const CaseT& c : cases)
    {
        // Text 950 holds the stored service date as day, month and year in eight digits. From
        // XX15062031 the last eight characters are taken, while 1506 and the 31st of February come
        // out as no date.
        setText(950, c.text);
        EXPECT_EQ(dateText(MnuServDateDlgC::shownServiceDate(c.reminder)), c.expected) << c.reminder << c.text;
    }
    // The system information shows the same through status 322.
    setText(950, "");
    ASSERT_EQ(devSetStatus(322, 1), 0);
    MnuSysInfoDlgC info;
    // fill reads the status anew, so one dialog can serve both halves of this check without being
    // built again.
    info.fill();
    EXPECT_FALSE(info.getServiceDate().isValid());
    ASSERT_EQ(devSetStatus(322, 0), 0);
    info.fill();
    EXPECT_EQ(dateText(info.getServiceDate()), dateText(nextYear));
}

TEST_F(SysInfoTest, StoringTheServiceDateRefusesEarlierDaysAndWritesOnlyTheReminderThen)
{
    struct CaseT
    {
        const char* what;
        short mode;
        int days;
        bool refused;
    };
    const CaseT cases[] = {
        {"today", 0, 0, false},
        {"tomorrow", 0, 1, false},
        {"yesterday", 0, -1, true},
        {"reminder off", 1, 0, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts the status at the opposite of the mode to be stored: mode 0 begins with 1 and
        // mode 1 with 0. A status that was not written would therefore be noticed.
        ASSERT_EQ(devSetStatus(322, static_cast<short>(1 - c.mode)), 0);
        setText(950, "01012000");
        // The value 5.0 and the old date in text 950 serve as markers. If either is still there
        // after the softkey, that item was not written.
        ASSERT_EQ(devSetSysValue(1237, 5.0, false), 0);
        MnuServDateDlgC dialog;
        dialog.setMode(c.mode);
        dialog.editDate() = today(c.days);
        CommandC* command = nullptr;
        // boxesOf runs the softkey and gives back the ids of the message boxes shown meanwhile, so
        // an empty list means that the date was taken without a question.
        std::vector<int> boxes = boxesOf([&] { dialog.onSoftkey(MnuServDateDlgC::KEY_STORE, command); });
        // Status 322 is written in every case.
        EXPECT_EQ(status(322), c.mode);
        if (c.refused)
        {
            // A refusal is not a full rollback: the date and value 1237 keep their markers, but
            // the reminder status checked above has already changed.
            EXPECT_EQ(boxes, std::vector<int>{1660});
            EXPECT_EQ(command, nullptr) << "the dialog stays";
            EXPECT_EQ(text(950), "01012000");
            EXPECT_EQ(value(1237), 5.0);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        DlgCmdC* close = DlgCmdC::fromCommand(command);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getOperation(), DLG_OP_CLOSE);
        delete command;
        // With the reminder off, the dialog closes as after a normal store, but the date and value
        // 1237 keep their markers.
        if (c.mode == 1)
        {
            EXPECT_EQ(text(950), "01012000");
            EXPECT_EQ(value(1237), 5.0);
            MnuSysInfoDlgC info;
            info.fill();
            EXPECT_FALSE(info.getServiceDate().isValid()) << "no date with the reminder off";
            continue;
        }
        EXPECT_EQ(text(950), dateText(today(c.days)));
        // Storing a new date also sets value 1237 back to 0, so the old 5.0 must be gone.
        EXPECT_EQ(value(1237), 0.0);
    }
}

TEST_F(SysInfoTest, TheHiddenKeySequenceOpensThePowerResetOnlyInOrderOnTheFourthPage)
{
    constexpr std::int32_t D0 = KEY_0;
    constexpr std::int32_t D1 = KEY_0 + 1;
    struct CaseT
    {
        const char* what;
        int page;
        std::vector<std::int32_t> keys;
        bool opens;
    };
    // The wanted order is 0, 1, softkey 1. A second 0 counts as a new beginning, so 0 0 1 still
    // works, while any other key in between, even an arrow just before the softkey, starts the
    // sequence over.
    const CaseT cases[] = {
        {"in order", 3, {D0, D1, KEY_SOFT1}, true},
        {"0 twice first", 3, {D0, D0, D1, KEY_SOFT1}, true},
        {"another key between", 3, {D0, KEY_0 + 5, D1, KEY_SOFT1}, false},
        {"1 before 0", 3, {D1, D0, KEY_SOFT1}, false},
        {"an arrow before the softkey", 3, {D0, D1, KEY_DOWN, KEY_SOFT1}, false},
        {"another page", 2, {D0, D1, KEY_SOFT1}, false},
        {"first page", 0, {D0, D1, KEY_SOFT1}, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so the sequence begins at step 0 and a half-typed one cannot
        // carry over.
        MnuSysInfoDlgC dialog;
        ASSERT_TRUE(dialog.show());
        auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->countPages(), 4);
        // Pages count from 0, so 3 is the fourth page. The keys of the failing cases on pages 2
        // and 0 are in the right order; the page alone makes them fail.
        tree->selectPage(c.page);
        CommandC* last = nullptr;
        for (std::int32_t key : c.keys)
        {
            // Frees the answer to the key before. Only the answer to the last key is judged, and
            // opens frees that one together with its dialog.
            delete last;
            last = press(dialog, key);
        }
        EXPECT_EQ(opens(last, MnuCleanInfoC::DIALOG_ID), c.opens);
        if (c.opens)
            EXPECT_EQ(dialog.getSequenceStep(), 0) << "the sequence starts again";
        dialog.hide();
    }
}

TEST_F(SysInfoTest, TheJobBrowserStepsOnlyWithTwoJobsAndShowsTheCounts)
{
    // One job: the arrows change nothing.
    MnuSysInfoDlgC one;
    // The recording fixture has made one job, SITE, so the count of 1 and the name come from
    // there. With a single job, a step in either direction has to leave the same name.
    one.activate();
    EXPECT_EQ(narrow(one.getText(MnuSysInfoDlgC::JOB_COUNT)), "1");
    EXPECT_EQ(narrow(one.getText(MnuSysInfoDlgC::JOB_LIST)), "SITE");
    one.stepJob(true);
    EXPECT_EQ(narrow(one.getText(MnuSysInfoDlgC::JOB_LIST)), "SITE");
    one.stepJob(false);
    EXPECT_EQ(narrow(one.getText(MnuSysInfoDlgC::JOB_LIST)), "SITE");
    one.deactivate();

    // Three jobs: the browser starts on the current one and walks round.
    makeJob("ALPHA");
    makeJob("ZULU");
    // Text 913 names the current job. It is set before the dialog is built, and the browser is
    // expected to start there and not at the first job found.
    setText(913, "ZULU");
    MnuSysInfoDlgC three;
    three.activate();
    EXPECT_EQ(narrow(three.getText(MnuSysInfoDlgC::JOB_COUNT)), "3");
    const std::string first = narrow(three.getText(MnuSysInfoDlgC::JOB_LIST));
    EXPECT_EQ(first, "ZULU");
    // Collecting the names in a set leaves the order of the walk open. The test asks only that
    // three steps reach three different jobs and end where they began.
    std::set<std::string> seen = {first};
    for (int i = 0; i < 3; ++i)
    {
        three.stepJob(true);
        seen.insert(narrow(three.getText(MnuSysInfoDlgC::JOB_LIST)));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"ALPHA", "SITE", "ZULU"}));
    EXPECT_EQ(narrow(three.getText(MnuSysInfoDlgC::JOB_LIST)), "ZULU") << "three steps round";
    // A job without records shows its counts as numbers.
    for (std::int16_t count : {MnuSysInfoDlgC::STATIONS, MnuSysInfoDlgC::FIXED_POINTS})
        EXPECT_EQ(narrow(three.getText(count)), "0") << count;
    three.deactivate();
    // A count that cannot be read shows as 0.
    EXPECT_EQ(MnuSysInfoDlgC::shownCount(-1), 0);
    // The pair shows the rule: a negative count, the sign of a failed read, is shown as 0, and a
    // real count passes unchanged.
    EXPECT_EQ(MnuSysInfoDlgC::shownCount(12), 12);
}

TEST_F(SysInfoTest, TheClockTicksAndBatteryAndTemperatureAreReadEveryEleventhTick)
{
    ASSERT_EQ(devSetStatus(42, 0), 0);
    ASSERT_EQ(devSetStatus(91, 20), 0);
    MnuSysInfoDlgC dialog;
    dialog.activate();
    // The literal is split because a hex escape takes in as many hex digits as follow. Written in
    // one piece, the C would become part of the escape and not the letter behind the degree sign.
    EXPECT_EQ(narrow(dialog.getText(MnuSysInfoDlgC::TEMPERATURE)), "20 \xB0" "C");
    // Changed after activate has read it once, so the old 20 on the display can only come from
    // that first reading.
    ASSERT_EQ(devSetStatus(91, 30), 0);
    for (int tick = 1; tick <= 10; ++tick)
        dialog.tick();
    EXPECT_EQ(narrow(dialog.getText(MnuSysInfoDlgC::TEMPERATURE)), "20 \xB0" "C") << "not before the 11th tick";
    EXPECT_EQ(dialog.getTickCount(), 10);
    // The eleventh tick reads the temperature again and sets the counter back to 0, so the next
    // reading is another eleven ticks away.
    dialog.tick();
    EXPECT_EQ(narrow(dialog.getText(MnuSysInfoDlgC::TEMPERATURE)), "30 \xB0" "C");
    EXPECT_EQ(dialog.getTickCount(), 0);
    dialog.deactivate();
}

TEST_F(SysInfoTest, TemperatureAndInstrumentTypeTexts)
{
    struct TemperatureT
    {
        short celsius;
        short unit;
        const char* shown;
    };
    // Only unit 1 gives Fahrenheit: 25 * 9 / 5 + 32 is 77, and -10 gives 14. Unit 2 is treated
    // like 0 and shows Celsius.
    for (const TemperatureT& c : {TemperatureT{25, 1, "77 \xB0" "F"}, TemperatureT{25, 0, "25 \xB0" "C"},
                                  TemperatureT{-10, 1, "14 \xB0" "F"}, TemperatureT{0, 2, "0 \xB0" "C"}})
    {
        FixStringT text;
        MnuSysInfoDlgC::temperatureText(c.celsius, c.unit, text);
        EXPECT_EQ(narrow(text), c.shown) << c.celsius << " " << c.unit;
    }
    FixStringT words[3];
    words[0].assignNarrow("A");
    words[1].assignNarrow("B");
    words[2].assignNarrow("C");
    struct TypeT
    {
        const char* type;
        bool has207;
        bool has215;
        bool has12;
        const char* shown;
    };
    // The plus sign in the type is the place for a word. With 207 and 215 together the word for
    // 207 wins, so TS+5 becomes TSA5, and property 12 adds a space and C. A type without a plus
    // sign takes no word, and one without either property keeps its sign.
    for (const TypeT& c : {TypeT{"TS+5", true, false, false, "TSA5"}, TypeT{"TS+5", false, true, false, "TSB5"},
                           TypeT{"TS+5", true, true, true, "TSA5 C"}, TypeT{"TS5", true, true, false, "TS5"},
                           TypeT{"TS+5", false, false, true, "TS+5 C"}, TypeT{"", false, false, false, ""}})
    {
        FixStringT text;
        MnuSysInfoDlgC::composeType(c.type, c.has207, c.has215, c.has12, words, text);
        EXPECT_EQ(narrow(text), c.shown) << c.type << c.has207 << c.has215 << c.has12;
    }
}

TEST_F(SysInfoTest, AMeasuringKeyAnsweredWithACommandOnlyBeeps)
{
    struct CaseT
    {
        std::int32_t key;
        bool answered;
        bool refused;
    };
    for (const CaseT& c : {CaseT{KEY_TRIGGER_2, true, true}, CaseT{KEY_TRIGGER_1, true, true},
                           CaseT{KEY_SYSTEM, true, true}, CaseT{KEY_TRIGGER_1, false, false},
                           CaseT{KEY_SOFT1, true, false}, CaseT{KEY_ESC, true, false}})
    {
        // The log counts calls over the whole test, so each case compares with the count taken
        // just before.
        const int beeps = calls("beepAlarm");
        KeyEvtC* key = keyEvent(c.key);
        CommandC* command = c.answered ? new ApplCmdC() : nullptr;
        // The command is passed by reference. For a measuring key it is exchanged for one without
        // an effect, while a null command stays null and is not beeped at.
        InfoApplBaseC::refuseMeasuringKey(key, command);
        delete key;
        if (!c.answered)
            EXPECT_EQ(command, nullptr);
        else if (c.refused)
            EXPECT_NE(toNopCmd(command), nullptr) << c.key;
        else
            EXPECT_NE(toApplCmd(command), nullptr) << c.key;
        EXPECT_EQ(calls("beepAlarm") - beeps, c.refused ? 1 : 0) << c.key;
        // Frees whichever command is left after the call, the original or its replacement.
        // Deleting null is harmless when the key was not answered.
        delete command;
    }
}

TEST_F(SysInfoTest, SoftwareInformationPagesFollowTheProgramCount)
{
    struct CaseT
    {
        int programs;
        int pages;
        std::vector<int> removed;
    };
    // Six programs fit on a page and one page comes on top: 7 programs need two pages of rows and
    // so 3 in all. Even without programs there are 2 pages, and the layout ends at 5.
    const CaseT cases[] = {
        {0, 2, {4, 3, 2}}, {1, 2, {4, 3, 2}}, {6, 2, {4, 3, 2}}, {7, 3, {4, 3}},
        {12, 3, {4, 3}},   {13, 4, {4}},      {19, 5, {}},       {20, 5, {}},
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(MnuSWInfoDlgC::pageCount(c.programs), c.pages) << c.programs;
        // The pages to remove run from the highest index down. Taken out in this order, a removed
        // page does not shift the index of one still to be removed.
        EXPECT_EQ(MnuSWInfoDlgC::pagesToRemove(c.programs, 5), c.removed) << c.programs;
        EXPECT_EQ(5 - static_cast<int>(c.removed.size()), c.pages) << c.programs;
    }
    EXPECT_TRUE(MnuSWInfoDlgC::pagesToRemove(7, 4).empty()) << "only a five-page layout";
    // The real list of this instrument: one row a program, the count in the
    // title of the monochrome display.
    MnuSWInfoDlgC dialog;
    // show builds the widget tree that is asked for its pages further down, and activate fills the
    // rows. Both are needed before the list is looked at.
    ASSERT_TRUE(dialog.show());
    dialog.activate();
    const int programs = dialog.getProgramCount();
    // Has to stop the test when the list is empty, because the next line reads row programs - 1.
    ASSERT_GT(programs, 0);
    EXPECT_FALSE(dialog.getRow(programs - 1).isEmpty());
    if (programs < MnuSWInfoDlgC::PROGRAM_ROWS)
        EXPECT_TRUE(dialog.getRow(programs).isEmpty());
    auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(narrow(dialog.getTitle()).find(" 1/" + std::to_string(tree->countPages())), std::string::npos)
        << narrow(dialog.getTitle());
    // The page key turns round to the first page.
    for (int i = 0; i < tree->countPages(); ++i)
        delete press(dialog, KEY_63);
    // One press for each page goes once round. From page 0 of 3, for example, the key leads to 1,
    // 2 and back to 0.
    EXPECT_EQ(tree->getCurrentPageIndex(), 0);
    dialog.deactivate();
    dialog.hide();
}

TEST_F(SysInfoTest, OnlyTheConfiguredAccessCodeDeletesThePowerInformation)
{
    {
        // A service organisation's own code.
        plat::RegistryC reg;
        // The key is created and opened before the value is written below it. The registry object
        // ends with this block, before the first dialog asks for the code.
        ASSERT_EQ(reg.createKey(plat::RegRootT::LocalMachine, u"Security"), plat::Rc::Ok);
        ASSERT_EQ(reg.setDword(u"ServiceAccessCode", 271828), plat::Rc::Ok);
    }
    struct CaseT
    {
        double typed;
        bool deletes;
    };
    // Once another code is configured, the factory code in the first case no longer deletes.
    // Neither does a code one too high nor an empty field, which is represented by INVALID_DOUBLE.
    for (const CaseT& c : {CaseT{315062.0, false}, CaseT{271829.0, false}, CaseT{INVALID_DOUBLE, false},
                           CaseT{271828.0, true}})
    {
        const int cleans = calls("cleanPowerInfo");
        MnuCleanInfoC dialog;
        dialog.editCode() = c.typed;
        CommandC* command = nullptr;
        std::vector<int> boxes;
        {
            // The pump moves the test clock on while confirm runs, so that waiting inside it can
            // end. It lives in this inner block and stops before the results are checked.
            entry::ClockPumpC pump(m_clock, 100);
            boxes = boxesOf([&] { command = dialog.confirm(); }, 0);
        }
        DlgCmdC* close = DlgCmdC::fromCommand(command);
        // The close command comes back for wrong codes as well. The difference lies in the call
        // count and in message box 7055, which appears only after a deletion.
        ASSERT_NE(close, nullptr) << c.typed;
        EXPECT_EQ(close->getOperation(), DLG_OP_CLOSE) << "the dialog closes in every case";
        delete command;
        EXPECT_EQ(calls("cleanPowerInfo") - cleans, c.deletes ? 1 : 0) << c.typed;
        EXPECT_EQ(boxes, c.deletes ? std::vector<int>{7055} : std::vector<int>{}) << c.typed;
        EXPECT_TRUE(dialog.editCode() >= INVALID_DOUBLE) << "the typed code is not kept";
    }
    // Without the setting, the factory code, which is written as the setting.
    {
        plat::RegistryC reg;
        ASSERT_EQ(reg.createKey(plat::RegRootT::LocalMachine, u"Security"), plat::Rc::Ok);
        reg.deleteValue(u"ServiceAccessCode");
    }
    // The call to code has a second effect here: with the value missing it gives the factory code
    // and also writes it to the registry. The reading below depends on this line having run.
    EXPECT_TRUE(MnuCleanInfoC::codeMatches(315062.0, ServiceAccessCodeSettingC::code()));
    plat::RegistryC reg;
    ASSERT_EQ(reg.createKey(plat::RegRootT::LocalMachine, u"Security"), plat::Rc::Ok);
    // Starts at 0 so that a reading which fills in nothing cannot pass for the stored code.
    std::uint32_t stored = 0;
    EXPECT_EQ(reg.queryDword(u"ServiceAccessCode", stored), plat::Rc::Ok);
    EXPECT_EQ(stored, 315062u);
}

TEST_F(SysInfoTest, TheModelRowFollowsTheProperties)
{
    struct CaseT
    {
        std::set<int> properties;
        const char* shown;
    };
    // Property 14 hides the model and 15 puts the production text in its place, even with 200
    // present. From 204 and 201 the model of 201 is shown. The number is not the id less a fixed
    // amount: 200 gives 1, 205 gives 5 and 221 gives 19.
    const CaseT cases[] = {
        {{}, "---"},
        {{203}, "---"}, // not a model property
        {{14, 200}, "---"},
        {{15, 200}, "Production unit"},
        {{200}, "Model 1"},
        {{204, 201}, "Model 2"},
        {{221}, "Model 19"},
    };
    for (const CaseT& c : cases)
    {
        FixStringT text;
        MnuHwOptionsDlgC::modelText([&](int id) { return c.properties.count(id) != 0; }, text);
        EXPECT_EQ(narrow(text), c.shown);
    }
    // The dialog on the instrument: no model property, no accuracy.
    PropertiesD utility(m_doubles.log);
    // The double is a local object, so the fixture's own utility has to be installed again before
    // this test returns. Otherwise the installed pointer would outlive what it points to.
    SystemUtilityIC::install(&utility);
    MnuHwOptionsDlgC dialog;
    dialog.activate();
    EXPECT_EQ(narrow(dialog.getModel()), "---");
    EXPECT_EQ(narrow(dialog.getAccuracy()), "---");
    utility.properties = {205};
    // The properties are read on activate, so changing the set has no effect on the row until the
    // dialog is activated again.
    dialog.activate();
    EXPECT_EQ(narrow(dialog.getModel()), "Model 5");
    dialog.deactivate();
    SystemUtilityIC::install(&m_utility);
}

TEST_F(SysInfoTest, ResetAllWritesTheCacheGroupsTheCommunicationAndTheEdmDefaults)
{
    // The starting values differ from the defaults in each of the checked places, so a reset that
    // misses one of them leaves a visible trace.
    ASSERT_EQ(devSetStatus(42, 1), 0);
    ASSERT_EQ(devSetStatus(SettingsCacheC::statusOf(SettingsCacheC::BAUD_RATE), 3), 0);
    ASSERT_EQ(devSetStatus(EsuDataC::ST_EDM_MODE, 5), 0);
    ASSERT_EQ(devSetSysValue(EsuDataC::SV_INDIVIDUAL_PPM, 5.0, false), 0);
    // Answered 0 first: nothing changes.
    for (std::int32_t answer : {KEY_SOFT4, KEY_SOFT1})
    {
        MnuSysInfoDlgC dialog;
        CommandC* command = nullptr;
        // Softkey 4 declines the question and softkey 1 agrees to it. The key is queued before the
        // reset softkey, because the box is answered while that call runs. Declining has to come
        // first, as the reset would wipe out the starting values.
        pushKey(answer);
        dialog.onSoftkey(MnuSysInfoDlgC::KEY_RESET_ALL, command);
        EXPECT_EQ(command, nullptr);
        drainPending();
        const bool reset = answer == KEY_SOFT1;
        EXPECT_EQ(status(42), reset ? 0 : 1) << answer;
        // The default for the baud rate is stored as 10, unlike the zeros around it. A reset that
        // simply cleared the pools would fail here.
        EXPECT_EQ(status(SettingsCacheC::statusOf(SettingsCacheC::BAUD_RATE)), reset ? 10 : 3) << answer;
        EXPECT_EQ(status(EsuDataC::ST_EDM_MODE), reset ? 0 : 5) << answer;
        EXPECT_EQ(value(EsuDataC::SV_INDIVIDUAL_PPM), reset ? 0.0 : 5.0) << answer;
    }
}

TEST_F(SysInfoTest, ClearingDeletesEveryJobAndCodeMakesTheCurrentJobAndFormats)
{
    makeJob("ALPHA");
    makeJob("BRAVO");
    // The fixture's own job and the two new ones. Confirming the 3 first gives the single job
    // found afterwards its meaning.
    ASSERT_EQ(jobCount(), 3);
    for (int i = 0; i < 12; ++i)
    {
        // Twelve codes, C0 to C11. Each object goes out of scope after it is stored, so the later
        // count comes from the storage and not from anything held here.
        FSCodelistC code;
        code.setCode(("C" + std::to_string(i)).c_str());
        ASSERT_TRUE(code.store()) << i;
    }
    FSCodelistIteratorC codes;
    ASSERT_TRUE(codes.start(false));
    ASSERT_EQ(codes.getCount(), 12);
    // Taken before the clearing, so that the check below sees just the formats made by that call.
    const int formats = calls("formatFlash");

    EXPECT_EQ(MnuSWInfoDlgC::clearEverything(), 0);

    EXPECT_EQ(calls("formatFlash") - formats, 1);
    EXPECT_FALSE(isJobLoadable("ALPHA"));
    EXPECT_FALSE(isJobLoadable("BRAVO"));
    // The current job exists again, and it is the only one.
    EXPECT_EQ(jobCount(), 1);
    // Text 913 names the current job. Together with the count of 1, this shows that the one job
    // left is the one just made, not a leftover that escaped deletion.
    EXPECT_TRUE(isJobLoadable(text(913).c_str())) << text(913);
    // A new iterator, because the first one was started on the old codes. The result of start is
    // not checked, as there may be nothing to start on, and the count may then be 0 or negative.
    FSCodelistIteratorC after;
    after.start(false);
    EXPECT_LE(after.getCount(), 0);
}
} // namespace
