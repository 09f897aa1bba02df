// The settings cache and the common settings pages on the real pools, file
// manager and the layouts of the language file (a monochrome test display
// without touch screen): what a load reads and normalises, that an unchanged
// page writes nothing, the reset groups, leaving without storing, the arrows,
// the angle resolutions, a fixed status, the language deletion, the touch
// calibration and, in a process of its own, a colour display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "GraphicsTestSupport.h"
#include "MsgBoxFixture.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/QuillIC.h"
#include "app/settings/MenuSettingsCommonApplC.h"
#include "app/settings/MenuSettingsCommonDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "devices/FSMgr/FSMgrC.h"

namespace
{
using namespace msgbox;
namespace fs = std::filesystem;
using Dlg = MenuSettingsCommonDlgC;
using F = SettingsCacheC::FieldT;

// The real status pool, counting and listing its writes, with statuses the
// test marks as fixed.
class CountingPoolD : public StatusPoolIC
{
public:
    // The wrapped pool is borrowed, not owned: it has to outlive this object and is never deleted
    // here.
    explicit CountingPoolD(StatusPoolIC* real) : m_real(real) {}
    short getStatus(unsigned short id, short& value) override { return m_real->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override
    {
        // The id is noted before the call goes on, so a write the real pool turns down counts as a
        // write too.
        writes.push_back(id);
        return m_real->setStatus(id, value);
    }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        const short rc = m_real->getStatusInfo(id, maximum, readable, writable, fixed);
        // A marked id is reported as fixed whatever the real pool says, but setStatus still passes
        // its value on. A test that finds the old value therefore relies on the caller having
        // asked for the flag.
        fixed = fixed || fixedIds.count(id) != 0;
        return rc;
    }
    std::vector<unsigned short> writes;
    std::set<unsigned short> fixedIds;

private:
    StatusPoolIC* m_real;
};

// A provider slot taken over for one test and put back as it was, also when
// the test stops early.
template <class SlotT>
class SlotGuardT
{
public:
    // The initialiser reads the current occupant before the body installs the replacement; the
    // other way round the guard would remember its own replacement. The replacement is not owned,
    // so declare it before the guard: it is then destroyed after the slot has been put back.
    explicit SlotGuardT(SlotT* replacement) : m_before(SlotT::instance()) { SlotT::install(replacement); }
    ~SlotGuardT() { SlotT::install(m_before); }
    // A copy would restore the slot a second time, possibly after another guard had taken it over,
    // so copying is ruled out.
    SlotGuardT(const SlotGuardT&) = delete;
    SlotGuardT& operator=(const SlotGuardT&) = delete;

private:
    SlotT* m_before;
};

// Paths are plain ASCII both ways, so that a language file is deleted by the
// path its scan gave.
class AsciiPathsD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    int asciiToWide(char16_t* to, const char* from) override
    {
        // The result counts the terminating zero: "ab" writes three units and returns 3. There is
        // no length check, so the target needs room for the text plus one unit.
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<unsigned char>(from[i]);
        to[i] = 0;
        return static_cast<int>(i + 1);
    }
};

// A colour display (device property 23) with the keypad of the tests.
class ColourUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // Every other property keeps the answer of the base double, so the display is the one thing
    // that differs.
    bool hasProperty(int id) override { return id == 23 || entry::UtilityD::hasProperty(id); }
};

// Notes how many language files the folder holds when the busy state begins
// and when it ends.
class BusyGraphicsD : public GraphicsServicesIC
{
public:
    explicit BusyGraphicsD(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    bool drawDialog(DialogAdgC&) override { return false; }
    void setUserFlag() override {}
    void setScreenOverlay(std::int32_t) override {}
    void startStatusBar() override {}
    void drawStatusIcons() override {}
    void handleStatusBarTouch(const PointT&) override {}
    void deleteStatusBar() override {}
    void loadStatusBitmaps() override {}
    void releaseBitmaps() override {}
    void createBusyAnimation() override {}
    void deleteBusyAnimation() override {}
    // The count is taken at the moment of the call. A file deleted between the two calls gives
    // "begin 2" and "end 1", while a deletion outside the busy state would give two equal numbers.
    void beginBusyState(std::int16_t, std::int32_t) override { notes.push_back("begin " + files()); }
    void endBusyState() override { notes.push_back("end " + files()); }
    std::vector<std::string> notes;

private:
    // Counts the entries directly in the folder whose extension is exactly ".lay"; subfolders are
    // not searched. The folder must exist, as the iterator throws otherwise.
    std::string files() const
    {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            n += entry.path().extension() == ".lay" ? 1 : 0;
        return std::to_string(n);
    }
    std::filesystem::path m_folder;
};

// Notes status 28 (touch input) when the calibration starts.
class CalibratingKeysD : public doubles::KeyMonitorD
{
public:
    using doubles::KeyMonitorD::KeyMonitorD;
    bool startTouchCalibration() override
    {
        // The start value -1 is neither off nor on, so a read that delivers nothing cannot pass
        // for a real status.
        short touch = -1;
        devGetStatus(28, touch);
        touchAtStart.push_back(touch);
        return true;
    }
    std::vector<short> touchAtStart;
};

// Puts a counting wrapper around the status pool of the base fixture and starts each test with
// newly created settings and language singletons. The helpers drive a dialog directly, without an
// event loop: they hand it one command or key and reduce the answer to a number.
class CommonSettingsTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the status pool wrapped below is the one found
        // installed after it.
        MsgBoxFixture::SetUp();
        FSMgrIC::install(FSMgrC::getInstance());
        m_real = StatusPoolIC::instance();
        m_pool = std::make_unique<CountingPoolD>(m_real);
        StatusPoolIC::install(m_pool.get());
        // Both singletons outlive a single test. Dropping them makes the next instance() build new
        // ones on the pool and file manager just installed, with no values or language list left
        // from the test before.
        SettingsCacheC::destroyInstance();
        LanguageManagerC::destroyInstance();
    }
    void TearDown() override
    {
        // The singletons go while the wrapper and the real file manager are still installed, so
        // nothing they do on the way out meets a replaced service.
        SettingsCacheC::destroyInstance();
        LanguageManagerC::destroyInstance();
        // The slot gets the real pool back before the fixture's members are destroyed; otherwise
        // it would point to the freed wrapper.
        StatusPoolIC::install(m_real);
        FSMgrIC::install(&m_doubles.fs);
        MsgBoxFixture::TearDown();
    }
    short status(unsigned short id)
    {
        // -99 is a value no test here expects, so a read that delivers nothing shows up as a
        // failed comparison.
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test runs on with
    // the failure recorded. Tests that compare write counts take their starting count after these
    // calls.
    void set(unsigned short id, short value) { ASSERT_EQ(devSetStatus(id, value), 0) << id; }
    // A choice of an item taken as the operator takes it.
    static void pick(Dlg& dialog, std::int16_t item, std::uint16_t index)
    {
        SelectionListAdgC* list = dialog.getList(item);
        ASSERT_NE(list, nullptr) << item;
        // Selecting in the list only moves the choice. The dialog learns of it through the user
        // command that carries the item number, so both steps are needed, in this order.
        list->select(index);
        CommandC* command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(item));
        dialog.filterCommand(command);
        delete command;
    }
    // The operation of the application command a softkey answered; -1 for
    // another command, 0 for none.
    static int softkey(Dlg& dialog, std::int16_t key)
    {
        // The dialog fills the pointer when it has something to say. The null test has to come
        // before the cast result is used, since the cast gives null both for no command and for a
        // command of another type, and these must come out as 0 and -1.
        CommandC* command = nullptr;
        dialog.onSoftkey(key, command);
        const ApplCmdC* appl = dynamic_cast<ApplCmdC*>(command);
        const int operation = command == nullptr ? 0 : appl != nullptr ? appl->getOperation() : -1;
        delete command;
        return operation;
    }
    int escape(Dlg& dialog)
    {
        // Takes the way of a real key press through handleEvent and returns the same numbers as
        // softkey(). A box the dialog opens on the way runs inside this call, so its answer key
        // must be queued beforehand.
        KeyEvtC* key = keyEvent(KEY_ESC);
        CommandC* command = nullptr;
        dialog.handleEvent(key, command);
        delete key;
        const ApplCmdC* appl = dynamic_cast<ApplCmdC*>(command);
        const int operation = command == nullptr ? 0 : appl != nullptr ? appl->getOperation() : -1;
        delete command;
        return operation;
    }
    int shown(int id) const
    {
        // The list grows through the whole test. Where a box may have been shown earlier, compare
        // the difference of two counts and not the count itself.
        int n = 0;
        for (int each : m_factory.shown)
            n += each == id ? 1 : 0;
        return n;
    }
    // Copies the built English and German language files into the root.
    void installLanguages()
    {
        // The tests work on copies in the temporary root, so a language deletion there leaves the
        // built resource files untouched. The directory may already exist, and older copies are
        // overwritten.
        fs::create_directories(m_root.host("Internal Memory/System"));
        for (const char* name : {"Korvex_English.lay", "Korvex_Deutsch.lay"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/" + name,
                          m_root.host(std::string("Internal Memory/System/") + name),
                          fs::copy_options::overwrite_existing);
    }

    StatusPoolIC* m_real = nullptr;
    std::unique_ptr<CountingPoolD> m_pool;
};

TEST_F(CommonSettingsTest, APageStoredWithoutChangeOrChangedBackWritesNothing)
{
    // The first pass stores an untouched page, the second moves item 1213 from 0 to 1 and back to
    // 0.
    for (bool changeBack : {false, true})
    {
        set(76, 0);
        Dlg dialog(Dlg::DATA, nullptr);
        // Counted once the page is open, so that neither the set above nor anything written on
        // opening enters the comparison.
        const std::size_t before = m_pool->writes.size();
        if (changeBack)
        {
            pick(dialog, 1213, 1);
            EXPECT_TRUE(dialog.getCache().hasChanges());
            pick(dialog, 1213, 0);
        }
        // The second pass shows that a change is judged by comparing values, not by remembering
        // that something was picked: 0, 1, 0 counts as no change.
        EXPECT_FALSE(dialog.getCache().hasChanges()) << changeBack;
        EXPECT_EQ(softkey(dialog, Dlg::KEY_STORE), APPL_OP_END);
        EXPECT_EQ(m_pool->writes.size(), before) << changeBack;
        EXPECT_EQ(shown(1500), 0);
    }
    // A change is stored, with the box.
    Dlg dialog(Dlg::DATA, nullptr);
    pick(dialog, 1213, 1);
    {
        // Box 1500 gets no key here, so it has to close by time. The pump keeps the test's clock
        // moving while the box runs; without it the box would wait on a clock that stands still.
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(softkey(dialog, Dlg::KEY_STORE), APPL_OP_END);
    }
    EXPECT_EQ(status(76), 1);
    EXPECT_EQ(shown(1500), 1);
}

// The tilt settings alone changed (compensator, or the correction) count as
// a change: the store writes them, changed back it writes nothing.
TEST_F(CommonSettingsTest, ATiltOnlyChangeIsStored)
{
    for (int which : {0, 1})
    {
        set(179, 0);
        set(176, 0);
        set(173, 0);
        set(178, 0);
        Dlg dialog(Dlg::DATA, nullptr);
        // The tilt state is changed through this reference, past the cache's own set(), so
        // hasChanges() has to look at it separately from the plain fields.
        TiltStateT& tilt = dialog.getCache().getTilt();
        ASSERT_FALSE(dialog.getCache().hasChanges()) << which;
        if (which == 0)
            tilt.setCompensator(1);
        else
            tilt.setCorrection(2);
        EXPECT_TRUE(dialog.getCache().hasChanges()) << which;
        {
            entry::ClockPumpC pump(m_clock, 20);
            EXPECT_EQ(softkey(dialog, Dlg::KEY_STORE), APPL_OP_END);
        }
        // Compensator 1 alone turns 179 on and gives 1, 0, 0. Correction 2 alone turns both 173
        // and 178 on and gives 0, 1, 1, so one tilt value is spread over two statuses.
        EXPECT_EQ(std::vector<short>({status(179), status(173), status(178)}),
                  which == 0 ? std::vector<short>({1, 0, 0}) : std::vector<short>({0, 1, 1}));
    }
}

TEST_F(CommonSettingsTest, LoadNormalisesWhatTheDisplayCannotShow)
{
    // Status written, value read, field, value the field holds (no touch screen).
    struct CaseT
    {
        unsigned short id;
        short stored;
        F field;
        short loaded;
    };
    // For 51 a stored 1 loads as 4 and a 0 as 3, while 4 stays. A user key holding 17 falls back
    // to that key's own factory value, 2 for the first and 5 for the second, but 9 is kept. Touch
    // input loads as off because there is no touch screen.
    const CaseT cases[] = {
        {51, 1, F::DISTANCE_DECIMALS, 4}, {51, 0, F::DISTANCE_DECIMALS, 3}, {51, 4, F::DISTANCE_DECIMALS, 4},
        {204, 17, F::USER_KEY_1, 2},      {229, 17, F::USER_KEY_2, 5},      {204, 9, F::USER_KEY_1, 9},
        {28, 1, F::TOUCH_ON, 0},
    };
    for (const CaseT& c : cases)
    {
        set(c.id, c.stored);
        SettingsCacheC* cache = SettingsCacheC::instance();
        cache->load();
        EXPECT_EQ(cache->get(c.field), c.loaded) << c.id << " " << c.stored;
        // Stored as shown, once anything is stored.
        cache->set(F::STATUS_34, static_cast<short>(1 - cache->get(F::STATUS_34)));
        // Status 34 was flipped to make sure there is a change to apply. The apply then writes the
        // normalised fields along with it, so a stored 51 of 1 reads 4 afterwards.
        cache->apply();
        EXPECT_EQ(status(c.id), c.loaded) << c.id << " " << c.stored;
    }
}

TEST_F(CommonSettingsTest, ResetGroupsSetTheirFieldsAndMinusOneDoesNotApply)
{
    SettingsCacheC* cache = SettingsCacheC::instance();
    // Groups 4 and 9 change no field; the apply finds nothing to write.
    for (int group : {4, 9})
    {
        cache->load();
        const std::size_t before = m_pool->writes.size();
        EXPECT_EQ(cache->resetGroup(group), 0);
        EXPECT_FALSE(cache->hasChanges()) << group;
        EXPECT_EQ(m_pool->writes.size(), before) << group;
    }
    // -1 does not even apply a change made before; 9 does.
    cache->load();
    // Status 34 is 0 or 1, so one minus its value is the other state and certain to be a change.
    cache->set(F::STATUS_34, static_cast<short>(1 - status(34)));
    std::size_t before = m_pool->writes.size();
    cache->resetGroup(-1);
    EXPECT_EQ(m_pool->writes.size(), before);
    // Group 9 resets no field of its own but ends with an apply, and this writes the change to
    // status 34 that group -1 left waiting.
    cache->resetGroup(9);
    EXPECT_GT(m_pool->writes.size(), before);

    // Everything away from the factory values, then group 0.
    const std::map<unsigned short, short> away = {
        {229, 3}, {205, 1}, {204, 4},  {120, 1}, {206, 1}, {324, 1}, {171, 1}, {40, 1}, {50, 3}, {55, 5},
        {300, 2}, {51, 4},  {41, 2},   {42, 1},  {43, 2},  {309, 1}, {303, 0}, {310, 1}, {138, 1}, {323, 1},
        {301, 2}, {76, 1},  {137, 0},  {135, 0}, {32, 40}, {37, 60}, {29, 1}, {344, 2}, {95, 1},  {34, 1},
        {30, 2},  {345, 0}, {224, 2},  {106, 1}, {179, 0}, {173, 0}, {178, 0}};
    // Each value here differs from the factory value of the same status below, so a status that
    // group 0 skipped would fail. Status 28 is not set away; it is merely checked to be 0 at the
    // end.
    for (const auto& [id, value] : away)
        set(id, value);
    // The cache must read the values just set. Otherwise it would judge the reset against what it
    // loaded earlier and could take a needed write for no change.
    cache->load();
    // No apply follows: the reset writes to the pool itself, and the statuses are checked straight
    // after it.
    cache->resetGroup(0);
    const std::map<unsigned short, short> factory = {
        {229, 5}, {205, 0}, {204, 2},  {120, 0}, {206, 0}, {324, 0}, {171, 0}, {40, 2}, {50, 4}, {55, 1},
        {300, 1}, {51, 3},  {41, 0},   {42, 0},  {43, 0},  {309, 0}, {303, 1}, {310, 0}, {138, 0}, {323, 0},
        {301, 0}, {76, 0},  {137, 1},  {135, 2}, {32, 100}, {37, 0}, {29, 0}, {344, 0}, {95, 0},  {34, 0},
        {30, 1},  {345, 1}, {224, 0},  {106, 0}, {179, 1}, {173, 1}, {178, 1}, {28, 0}};
    for (const auto& [id, value] : factory)
        EXPECT_EQ(status(id), value) << id;
}

TEST_F(CommonSettingsTest, LeavingWithoutSavingDiscardsUntilTheNextLoad)
{
    SettingsCacheC* cache = SettingsCacheC::instance();
    cache->load();
    cache->set(F::STATUS_34, static_cast<short>(1 - status(34)));
    // The change to status 34 is still in the cache, but from here on apply() writes nothing.
    cache->setDiscarded();
    const std::size_t before = m_pool->writes.size();
    cache->apply();
    EXPECT_EQ(m_pool->writes.size(), before);
    cache->load();
    // The discarded change never reached the pool, so flipping the pool's value gives a real
    // change again. That it is now written shows that load() lifted the discard.
    cache->set(F::STATUS_34, static_cast<short>(1 - status(34)));
    cache->apply();
    EXPECT_GT(m_pool->writes.size(), before);
}

TEST_F(CommonSettingsTest, ApplyWritesInItsOrderAndKeepsTheWordFormatOfRatesOneAndTwo)
{
    for (short rate : {5, 2})
    {
        set(70, rate);
        SettingsCacheC* cache = SettingsCacheC::instance();
        cache->load();
        cache->set(F::STATUS_34, static_cast<short>(1 - status(34)));
        // Cleared after the load and the change, so that the list holds what apply() writes and
        // nothing else.
        m_pool->writes.clear();
        cache->apply();
        std::vector<unsigned short> statuses;
        // The four tilt statuses and the ids from 300 up are left out, so their place in the
        // sequence is not checked here.
        for (unsigned short id : m_pool->writes)
            if (id != 176 && id != 173 && id != 178 && id != 179 && id < 300)
                statuses.push_back(id);
        // A single changed field makes the apply write the whole sequence, and in this order. A
        // field added to the cache's apply below 300 has to be added here at its place.
        std::vector<unsigned short> expected = {204, 229, 205, 171, 76, 95, 30, 34, 120, 137, 135, 106, 138,
                                                40,  41,  51,  42,  43, 206, 50, 55, 32, 209, 33, 37, 29,
                                                28,  224, 38,  158, 70, 71,  73, 75, 72, 74, 127};
        // At rate 2 the apply leaves status 71 out and the order of the others stays the same.
        if (rate == 2)
            expected.erase(std::find(expected.begin(), expected.end(), 71));
        EXPECT_EQ(statuses, expected) << rate;
    }
}

TEST_F(CommonSettingsTest, AngleResolutionKeepsItsClassAcrossUnits)
{
    struct CaseT
    {
        short from;
        Dlg::ResolutionT old;
        short to;
        Dlg::ResolutionT want;
    };
    // A resolution is the number of decimals and the step in the last of them: {2, 5} is 0.05. In
    // unit 2, degrees, minutes and seconds, the third decimal stands for tens of seconds, so {3,
    // 1} is 10" and {4, 5} is 5". Unit 3 stops at two decimals here, so {4, 1} of unit 0 and {5,
    // 1} of unit 2 both end at {2, 1}.
    const CaseT cases[] = {
        {0, {3, 1}, 2, {3, 1}}, {2, {4, 5}, 3, {2, 5}}, {0, {4, 1}, 3, {2, 1}}, {3, {1, 1}, 0, {3, 1}},
        {2, {5, 1}, 3, {2, 1}}, {3, {3, 1}, 2, {4, 1}}, {1, {4, 5}, 0, {4, 5}}, {3, {2, 5}, 1, {4, 5}},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(Dlg::convertResolution(c.from, c.old, c.to), c.want) << c.from << "->" << c.to;

    // Through the page: gon with 1 mgon, the unit to DMS (choice 0): 10".
    set(40, 0);
    set(50, 3);
    set(55, 1);
    Dlg dialog(Dlg::REGIONAL, nullptr);
    // The index in the list is not the stored value: choice 0 stores unit 2. The resolution
    // follows in the same step, with decimals and step still 3 and 1 but now meaning 10".
    pick(dialog, Dlg::ITEM_ANGLE_UNIT, 0);
    EXPECT_EQ(dialog.getCache().get(F::ANGLE_UNIT), 2);
    EXPECT_EQ(dialog.getCache().get(F::ANGLE_DECIMALS), 3);
    EXPECT_EQ(dialog.getCache().get(F::ANGLE_STEP), 1);
    EXPECT_EQ(narrow(*dialog.getList(Dlg::ITEM_ANGLE_RESOLUTION)->getSelectedText()), "10\"");
    // DMS with 5": the two-decimal unit (choice 3) shows 0.05.
    pick(dialog, Dlg::ITEM_ANGLE_RESOLUTION, 0);
    // Choice 0 of the resolutions is 5", held as 4 decimals and step 5. The change to unit 3 makes
    // it 2 decimals and step 5, shown as 0.05.
    pick(dialog, Dlg::ITEM_ANGLE_UNIT, 3);
    EXPECT_EQ(narrow(*dialog.getList(Dlg::ITEM_ANGLE_RESOLUTION)->getSelectedText()), "0.05");
    EXPECT_EQ(dialog.getCache().get(F::ANGLE_DECIMALS), 2);
    EXPECT_EQ(dialog.getCache().get(F::ANGLE_STEP), 5);
}

TEST_F(CommonSettingsTest, AStoredResolutionTheUnitDoesNotOfferIsReplaced)
{
    set(40, 2);
    set(50, 4);
    set(55, 10);
    // Four decimals with step 10 is not in the list for this unit, so the page opens on 1", which
    // is 4 and 1.
    Dlg dialog(Dlg::REGIONAL, nullptr);
    EXPECT_EQ(narrow(*dialog.getList(Dlg::ITEM_ANGLE_RESOLUTION)->getSelectedText()), "1\"");
    // The replacement counts as a change although nobody touched the page. This is what lets a
    // plain store write the new step.
    EXPECT_TRUE(dialog.getCache().hasChanges());
    entry::ClockPumpC pump(m_clock, 20);
    softkey(dialog, Dlg::KEY_STORE);
    EXPECT_EQ(status(50), 4);
    EXPECT_EQ(status(55), 1);
}

TEST_F(CommonSettingsTest, ArrowsStepBrightnessAndStatus37Wrapping)
{
    struct CaseT
    {
        short from;
        bool up;
        short brightness;
        short status37;
    };
    // Both step by 20 up to 100, but brightness wraps to 20 and status 37 to 0. From 90 upwards
    // the next step would be 110, so brightness goes to 20 and status 37 to 0; from 20 downwards
    // brightness goes to 100 and status 37 to 0.
    for (const CaseT& c : {CaseT{100, true, 20, 0}, CaseT{20, false, 100, 0}, CaseT{0, false, 100, 100},
                           CaseT{40, true, 60, 60}, CaseT{90, true, 20, 0}})
    {
        EXPECT_EQ(Dlg::stepBrightness(c.from, c.up), c.brightness) << c.from;
        EXPECT_EQ(Dlg::stepStatus37(c.from, c.up), c.status37) << c.from;
    }
    set(32, 100);
    set(37, 0);
    Dlg dialog(Dlg::SCREEN_MONO, nullptr);
    dialog.stepItem(Dlg::ITEM_BRIGHTNESS, true);
    dialog.stepItem(Dlg::ITEM_STATUS_37, false);
    // The arrows write to the pool at once; no softkey has stored the page.
    EXPECT_EQ(status(32), 20);
    EXPECT_EQ(status(37), 100);
    EXPECT_EQ(status(208), 100);
    EXPECT_EQ(narrow(*dialog.getList(Dlg::ITEM_BRIGHTNESS)->getSelectedText()), "20%");
}

TEST_F(CommonSettingsTest, EscapeAfterTheArrowsAsksWhetherToSaveAndEachAnswerDoesWhatItSays)
{
    // "Save the settings?": escape stays on the page, No (button 1523)
    // leaves without storing and puts the immediate settings back, Yes
    // (button 1522) stores them and leaves.
    struct CaseT
    {
        const char* what;
        std::int32_t key;
        int operation;
        short brightness, status37, beep, dateFormat;
        bool stored;
    };
    // The expected statuses are either the stepped and picked values or those set before the page
    // opened. Escape in the box undoes nothing: the new values stay in force while the page is
    // still open, and -1 means that the answer was not an application command.
    const CaseT cases[] = {
        {"escape stays", KEY_ESC, -1, 60, 40, 2, 2, false},
        {"no leaves without storing", KEY_SOFT4, APPL_OP_END, 40, 20, 1, 0, false},
        {"yes stores and leaves", KEY_SOFT1, APPL_OP_END, 60, 40, 2, 2, true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        set(32, 40);
        set(37, 20);
        set(30, 1);
        set(29, 0);
        set(224, 0);
        // The counts run on over the three cases, so each case is judged by its own increase.
        const int asked = shown(1520);
        const int stored = shown(1500);
        Dlg dialog(Dlg::SCREEN_MONO, nullptr);
        dialog.stepItem(Dlg::ITEM_BRIGHTNESS, true);
        dialog.stepItem(Dlg::ITEM_STATUS_37, true);
        pick(dialog, 1202, 2);  // beep loud, at once
        pick(dialog, 1230, 2);  // date format, at once
        EXPECT_EQ(status(30), 2);
        EXPECT_EQ(status(224), 2);
        // Queued before the escape, because the box asks and waits inside that call.
        pushKey(c.key);
        int operation = 0;
        {
            entry::ClockPumpC pump(m_clock, 20);
            operation = escape(dialog);
        }
        EXPECT_EQ(shown(1520) - asked, 1);
        EXPECT_EQ(operation, c.operation);
        for (const auto& [id, value] : std::map<unsigned short, short>{
                 {32, c.brightness}, {37, c.status37}, {30, c.beep}, {29, 0}, {224, c.dateFormat}})
            EXPECT_EQ(status(id), value) << id;
        EXPECT_EQ(shown(1500) - stored, c.stored ? 1 : 0);
        // Only the answer No gets past this line: escape has not ended the page, and Yes has
        // stored.
        if (c.operation != APPL_OP_END || c.stored)
            continue;
        // Left without storing: discarded, nothing more is written by an apply.
        const std::size_t before = m_pool->writes.size();
        dialog.getCache().apply();
        EXPECT_EQ(m_pool->writes.size(), before);
    }
}

TEST_F(CommonSettingsTest, AFixedStatusShowsTheBoxAndTheStoredValueAgain)
{
    set(224, 1);
    m_pool->fixedIds.insert(224);
    // The page opens on the stored 1. The attempt to take choice 2 has to put the list, the cache
    // and the status back to that value, and all three are checked below.
    Dlg dialog(Dlg::REGIONAL, nullptr);
    {
        entry::ClockPumpC pump(m_clock, 20);
        pick(dialog, Dlg::ITEM_DATE_FORMAT, 2);
    }
    EXPECT_EQ(shown(6260), 1);
    EXPECT_EQ(dialog.getList(Dlg::ITEM_DATE_FORMAT)->getSelection(), 1);
    EXPECT_EQ(dialog.getCache().get(F::STATUS_224), 1);
    EXPECT_EQ(status(224), 1);
}

TEST_F(CommonSettingsTest, ResetAnsweredYesResetsEveryGroupAndEnds)
{
    set(41, 2);
    set(30, 2);
    // Status 30 is the beep that another test picks on the screen page. Its return to 1 from the
    // data page shows that the reset is not limited to the page that is open.
    Dlg dialog(Dlg::DATA, nullptr);
    pushKey(KEY_SOFT4);  // button 1593: nothing happens
    EXPECT_EQ(softkey(dialog, Dlg::KEY_RESET), 0);
    EXPECT_EQ(status(41), 2);
    pushKey(KEY_SOFT1);  // button 1592
    EXPECT_EQ(softkey(dialog, Dlg::KEY_RESET), APPL_OP_END);
    EXPECT_EQ(status(41), 0);
    EXPECT_EQ(status(30), 1);
    EXPECT_EQ(shown(1590), 2);
}

// With the device doubles' path conversion the deletion fails, and the box
// says so.
TEST_F(CommonSettingsTest, TheLanguageInUseStaysAndAFailedDeletionChangesNothing)
{
    installLanguages();
    set(302, 1);
    Dlg dialog(Dlg::WORK_MONO, nullptr);
    SettingsCacheC& cache = dialog.getCache();
    ASSERT_EQ(cache.getLanguageCount(), 2);
    EXPECT_TRUE(cache.getLanguageAtStart());
    dialog.activate();
    EXPECT_TRUE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE));
    // The language in use cannot be deleted; the other one can.
    EXPECT_NE(dialog.getSoftkeys().findEntry(Dlg::KEY_DELETE_LANGUAGE)->state, 0);
    // Kept as a copy, because getLanguage() follows the item and names the other language after
    // the step below.
    const std::string inUse = cache.getLanguage().name;
    dialog.stepItem(Dlg::ITEM_LANGUAGE, true);
    ASSERT_NE(std::string(cache.getLanguage().name), inUse);
    // State 0 means that the softkey can be used; any other value means that it cannot. It changes
    // with the language shown, not with the page.
    EXPECT_EQ(dialog.getSoftkeys().findEntry(Dlg::KEY_DELETE_LANGUAGE)->state, 0);
    // Asked first: cancelled, nothing happens.
    pushKey(KEY_SOFT4);
    softkey(dialog, Dlg::KEY_DELETE_LANGUAGE);
    EXPECT_EQ(shown(6745), 1);
    EXPECT_EQ(shown(7025), 0);
    // Two boxes follow each other inside one softkey call, so both keys are queued beforehand and
    // taken in this order.
    pushKey(KEY_SOFT1);  // the question's OK
    pushKey(KEY_SOFT4);  // the failure box's one button
    softkey(dialog, Dlg::KEY_DELETE_LANGUAGE);
    EXPECT_EQ(shown(6745), 2);
    EXPECT_EQ(shown(7025), 1);
    EXPECT_EQ(shown(7055), 0);
    EXPECT_EQ(cache.getLanguageCount(), 2);
    EXPECT_TRUE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE_AT_START));
    EXPECT_TRUE(cache.getLanguageAtStart());
}

TEST_F(CommonSettingsTest, DeletingTheOtherOfTwoLanguagesDisablesTheItemsAndStoresNoChoiceAtStart)
{
    installLanguages();
    set(302, 1);
    // Each double is declared before its guard, so the guard gives the slot back while the double
    // still exists.
    AsciiPathsD paths(m_doubles.log);
    const SlotGuardT<SystemUtilityIC> pathsSlot(&paths);
    BusyGraphicsD busy(m_root.host("Internal Memory/System"));
    const SlotGuardT<GraphicsServicesIC> graphicsSlot(&busy);
    {
        // The inner block ends the dialog before the stored status is read and before the guards
        // restore the slots.
        Dlg dialog(Dlg::WORK_MONO, nullptr);
        SettingsCacheC& cache = dialog.getCache();
        dialog.activate();
        dialog.stepItem(Dlg::ITEM_LANGUAGE, true);
        const std::string other = cache.getLanguage().name;
        ASSERT_EQ(dialog.getSoftkeys().findEntry(Dlg::KEY_DELETE_LANGUAGE)->state, 0) << other;
        {
            // The one key queued answers the question. Box 7055 gets none and closes by time,
            // which needs the moving clock.
            entry::ClockPumpC pump(m_clock, 20);
            pushKey(KEY_SOFT1);  // the question's OK
            softkey(dialog, Dlg::KEY_DELETE_LANGUAGE);
        }
        // The busy state spans the deletion; box 7055 follows.
        EXPECT_EQ(busy.notes, (std::vector<std::string>{"begin 2", "end 1"}));
        EXPECT_EQ(shown(7055), 1);
        EXPECT_EQ(shown(7025), 0);
        ASSERT_EQ(cache.getLanguageCount(), 1);
        EXPECT_NE(std::string(cache.getLanguage().name), other);
        EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE));
        EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE_AT_START));
        EXPECT_FALSE(cache.getLanguageAtStart());
        // Choice 1 is off. Status 302 was 1 when the page opened; with one language left the
        // choice is switched off in the page, and the store below carries it to the pool.
        EXPECT_EQ(dialog.getList(Dlg::ITEM_LANGUAGE_AT_START)->getSelection(), 1);
        // The last language cannot be deleted: no softkey, and the key asks nothing.
        EXPECT_NE(dialog.getSoftkeys().findEntry(Dlg::KEY_DELETE_LANGUAGE)->state, 0);
        // The disabled state alone does not prove that the key is ignored, so the softkey is also
        // sent directly and must open no further question.
        const int asked = shown(6745);
        softkey(dialog, Dlg::KEY_DELETE_LANGUAGE);
        EXPECT_EQ(shown(6745), asked);
        EXPECT_EQ(cache.getLanguageCount(), 1);
        // Stored, the choice at start is off.
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(softkey(dialog, Dlg::KEY_STORE), APPL_OP_END);
    }
    EXPECT_EQ(status(302), 0);
}

TEST_F(CommonSettingsTest, TouchCalibrationStartsOnlyWhenConfirmedWithTouchInputOnMeanwhile)
{
    CalibratingKeysD keys(m_doubles.log);
    // Installed before the dialog opens, so that the calibration request ends in this double and
    // not in the fixture's own key monitor.
    const SlotGuardT<KeyMonitorIC> keysSlot(&keys);
    set(28, 0);
    Dlg dialog(Dlg::SCREEN_MONO, nullptr);
    // The second button: nothing is started.
    pushKey(KEY_SOFT4);
    EXPECT_EQ(softkey(dialog, Dlg::KEY_TOUCH_CALIBRATION), 0);
    EXPECT_EQ(shown(6745), 1);
    EXPECT_TRUE(keys.touchAtStart.empty());
    EXPECT_EQ(status(28), 0);
    // The first button: started with touch input on, then the second box
    // with only the first button; touch input as it was.
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(softkey(dialog, Dlg::KEY_TOUCH_CALIBRATION), 0);
    // The whole list is compared: one box from the cancelled try, then the question and the second
    // box of the confirmed one.
    EXPECT_EQ(m_factory.shown, (std::vector<int>{6745, 6745, 6745}));
    // The double read status 28 as 1 although it was 0 before and is 0 again below, so touch input
    // is switched on for the start and then restored.
    EXPECT_EQ(keys.touchAtStart, std::vector<short>{1});
    EXPECT_EQ(status(28), 0);
    // Nothing is left in the queue, so each of the keys was taken by a box.
    EXPECT_EQ(drainPending(), std::vector<std::int32_t>{});
}

// The facade asks the device services for the display once a process: the
// colour display runs in a CTest entry of its own
// (app_services_colour_settings), which sets ORLA_SETTINGS_COLOUR_PROCESS.
TEST_F(CommonSettingsTest, OnAColourDisplayABrightnessBelowTheFloorIsRaisedWhenAPageOpens)
{
    if (std::getenv("ORLA_SETTINGS_COLOUR_PROCESS") == nullptr)
        GTEST_SKIP() << "the colour display runs as the CTest entry app_services_colour_settings";
    ColourUtilityD colour(m_doubles.log);
    const SlotGuardT<SystemUtilityIC> colourSlot(&colour);
    // The answer is kept for the life of the process, so the colour double has to be in its slot
    // before the first question. If something asked earlier, the test stops here and does not go
    // on with a monochrome page.
    ASSERT_TRUE(devHasColourDisplay()) << "this process asked for the display before";
    // Statuses 32, 33 and 37 before the page opens, and after.
    struct CaseT
    {
        short brightness, status33, status37;
        short wantBrightness, want33, want37;
    };
    // The floor is 20 and brightness alone decides. With 10 all three statuses become 20, even 33
    // and 37, which stood at 50 and 80. Exactly 20 is left alone, and with 60 a status 33 of 0
    // stays 0.
    for (const CaseT& c : {CaseT{10, 50, 80, 20, 20, 20}, CaseT{0, 0, 0, 20, 20, 20}, CaseT{20, 50, 80, 20, 50, 80},
                           CaseT{60, 0, 40, 60, 0, 40}})
    {
        set(32, c.brightness);
        set(33, c.status33);
        set(37, c.status37);
        const std::int16_t id = MenuSettingsCommonApplC::dialogIdOf(3, devHasColourDisplay());
        ASSERT_EQ(id, Dlg::SCREEN_COLOUR);
        // Opening the page is enough to raise the statuses; no key is sent before they are read.
        Dlg dialog(id, nullptr);
        EXPECT_EQ(status(32), c.wantBrightness) << c.brightness;
        EXPECT_EQ(status(33), c.want33) << c.brightness;
        EXPECT_EQ(status(37), c.want37) << c.brightness;
        EXPECT_EQ(narrow(*dialog.getList(Dlg::ITEM_BRIGHTNESS)->getSelectedText()),
                  std::to_string(c.wantBrightness) + "%");
        // The colour display's items: 1199 on, 1191 and 1220 off.
        EXPECT_TRUE(dialog.isItemEnabled(Dlg::ITEM_STATUS_29));
        EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_MONO_ARROWS));
        EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_STATUS_106));
    }
}

TEST_F(CommonSettingsTest, WithOneLanguageTheChoiceAtStartCannotBeSwitchedOn)
{
    installLanguages();
    // Removed before the dialog is built, so that the count of languages is already 1 when the
    // page opens.
    fs::remove(m_root.host("Internal Memory/System/Korvex_Deutsch.lay"));
    Dlg dialog(Dlg::WORK_MONO, nullptr);
    ASSERT_EQ(dialog.getCache().getLanguageCount(), 1);
    dialog.activate();
    EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE));
    EXPECT_FALSE(dialog.isItemEnabled(Dlg::ITEM_LANGUAGE_AT_START));
    pick(dialog, Dlg::ITEM_LANGUAGE_AT_START, 0);  // text 70, on
    // The pick went to the dialog directly, past the disabled item, and is still refused: the
    // cache stays off and the list returns to choice 1.
    EXPECT_FALSE(dialog.getCache().getLanguageAtStart());
    EXPECT_EQ(dialog.getList(Dlg::ITEM_LANGUAGE_AT_START)->getSelection(), 1);
}

TEST_F(CommonSettingsTest, MonochromePagesGoldenFrames)
{
    // The flag is set before the query that uses it is installed, so the pages are built for the
    // monochrome display.
    s_colour = false;
    setColourDisplayQuery(colourQuery);
    for (const auto& [id, golden] : {std::pair<std::int16_t, const char*>{Dlg::WORK_MONO, "w71_settings_1255"},
                                     std::pair<std::int16_t, const char*>{Dlg::SCREEN_MONO, "w71_settings_1253"}})
    {
        // A display of its own for each page: nothing of the other shows.
        QuillMonoDcC mono;
        ASSERT_EQ(mono.open(), 0);
        mono.addFont(Ansi16x9FntC::getInstance());
        // Installed before the dialog is created, so that the page shows itself on this display
        // and not on the fixture's.
        DisplayContextIC::install(&mono);
        Dlg dialog(id, nullptr);
        ASSERT_TRUE(dialog.show()) << id;
        auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        ASSERT_NE(tree, nullptr);
        CommandC* pass = nullptr;
        tree->passEvent(&mono, pass);
        delete pass;
        // An empty text means that the frame matches the golden one; otherwise the text describes
        // the difference and becomes the failure message. A wanted change of these pages needs new
        // golden frames.
        const std::string diff = gfx::compareGolden(golden, gfx::frameCodes(mono, true, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
        dialog.hide();
        // The local display ends with this pass of the loop, so the slot goes back to the
        // fixture's display first.
        DisplayContextIC::install(&m_dc);
    }
}

TEST_F(CommonSettingsTest, EachPageHasItsDialogOnEachDisplay)
{
    // The first index is the display, monochrome then colour, the second the page. Pages 0 and 3
    // differ between the two displays, and on the colour display page 0 opens 1250, the same
    // dialog as page 4.
    const int expected[2][5] = {{1255, 1251, 1252, 1253, 1250}, {1250, 1251, 1252, 1254, 1250}};
    for (bool colour : {false, true})
        for (int page = 0; page < 5; ++page)
            EXPECT_EQ(MenuSettingsCommonApplC::dialogIdOf(page, colour), expected[colour ? 1 : 0][page])
                << page << " " << colour;
}
} // namespace
