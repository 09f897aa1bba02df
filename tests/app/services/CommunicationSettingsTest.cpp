// The communication settings on the real pools, the real device-services
// facade and the language file's layouts, with a radio module and the WiFi
// records of the device services doubled: the radio switches with their
// pauses and failures, the radio state put back on leaving, the special
// baud rates, the word-format groups, the items each interface enables, a
// fixed interface, the network search and its circular list, joining with
// a stored, typed, wrong and too long password, and the Bluetooth PIN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/settings/MenuCommunicationApplC.h"
#include "app/settings/MnuBtPinC.h"
#include "app/settings/MnuComDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinDlgC.h"
#include "app/settings/WIFIPasswordC.h"
#include "app/settings/WIFISrchDlgC.h"
#include "devices/interface/BluetoothPinSettingC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "support/ClockPumpC.h"

// Named: the test sources are compiled together.
namespace comsettings
{
using namespace msgbox;
using Dlg = MnuComDlgC;
using F = SettingsCacheC::FieldT;

constexpr const char* COMRUN_ADDRESS = "192.168.4.20";
constexpr const char* COMRUN_PASSWORD = "48151623";

// The real status pool, noting every write with its value, with statuses
// the test marks as fixed; the device reports a word format of its own for
// the special rates.
class ComPoolD : public StatusPoolIC
{
public:
    // The wrapped pool is borrowed. It has to outlive this wrapper, and TearDown installs it again
    // before the wrapper goes.
    explicit ComPoolD(StatusPoolIC* real) : m_real(real) {}
    short getStatus(unsigned short id, short& value) override { return m_real->getStatus(id, value); }
    short setStatus(unsigned short id, short value) override
    {
        // Noted before the call is passed on, so a write that the real pool refuses appears in the
        // list too.
        writes.emplace_back(id, value);
        const short rc = m_real->setStatus(id, value);
        // Plays the device's part: a write to status 70 whose value is in the map also changes
        // status 71. With {1, 256} in the map, writing 70 = 1 leaves 71 at 256. The second write
        // goes straight to the real pool, so it never shows up in writes, and a test sees there
        // only what came through this wrapper.
        if (auto it = wordFormatOfRate.find(value); id == 70 && it != wordFormatOfRate.end())
            m_real->setStatus(71, it->second);
        return rc;
    }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        const short rc = m_real->getStatusInfo(id, maximum, readable, writable, fixed);
        // Marking an id here can only add a restriction; a status that the real pool already
        // reports as fixed stays fixed.
        fixed = fixed || fixedIds.count(id) != 0;
        return rc;
    }
    std::vector<std::pair<unsigned short, short>> writes;
    std::set<unsigned short> fixedIds;
    std::map<short, short> wordFormatOfRate;

private:
    StatusPoolIC* m_real;
};

// The radio module: notes each operation with the clock, fails the ones
// named, lists the networks given and joins with the one right password.
class RadioD : public BTEspMgrIC
{
public:
    explicit RadioD(plat::ManualClockC& clock) : m_clock(clock) {}
    // The two btComm operations succeed without being noted, so they never appear in calls().
    bool btCommStart() override { return true; }
    bool btCommStop() override { return true; }
    bool isBtConnected() override { return false; }
    int startBle() override { return note("startBle"); }
    int stopBle() override { return note("stopBle"); }
    int startWifi(int) override { return note("startWifi"); }
    int stopWifi() override { return note("stopWifi"); }
    int searchWifi(char* list, int maximum) override
    {
        note("searchWifi");
        // The caller's room limits the list: 25 networks with room for 20 give the first 20.
        const int n = std::min(static_cast<int>(networks.size()), maximum);
        // The list is one flat buffer of slots, each NAME_SIZE wide, so network i starts at i *
        // NAME_SIZE. At most NAME_SIZE - 1 characters are copied into a slot.
        for (int i = 0; i < n; ++i)
            std::strncpy(list + i * WIFISrchDlgC::NAME_SIZE, networks[i].c_str(), WIFISrchDlgC::NAME_SIZE - 1);
        return n;
    }
    int connectWifi(char* ssid, char* password, char* address) override
    {
        note("connectWifi");
        // Each attempt is kept as "network/password" before the password is checked, so refused
        // joins count as tried. The address buffer is written on success only.
        joinedWith.push_back(std::string(ssid) + "/" + password);
        if (std::string(password) != COMRUN_PASSWORD)
            return 0;
        std::strcpy(address, COMRUN_ADDRESS);
        return 1;
    }
    std::string calls() const
    {
        // Gives the noted operations in call order with one blank between them, for example
        // "stopBle startWifi", so a single comparison checks which operations ran, how often and
        // in which order.
        std::string out;
        for (const auto& [name, ms] : log)
            out += (out.empty() ? "" : " ") + name;
        return out;
    }
    // Milliseconds between the first calls of two operations.
    std::uint64_t between(const std::string& a, const std::string& b) const
    {
        // Index 0 belongs to a and index 1 to b. Only the first call of each counts; later
        // repetitions of the same operation are passed over.
        std::uint64_t at[2] = {0, 0};
        bool seen[2] = {false, false};
        for (const auto& [name, ms] : log)
            for (int i = 0; i < 2; ++i)
                if (!seen[i] && name == (i == 0 ? a : b))
                {
                    at[i] = ms;
                    seen[i] = true;
                }
        // Gives 0 when either operation was not called. The times are unsigned, so a has to be the
        // earlier of the two or the difference wraps round to a huge number.
        return seen[0] && seen[1] ? at[1] - at[0] : 0;
    }
    std::set<std::string> failing;
    std::vector<std::string> networks;
    std::vector<std::string> joinedWith;
    std::vector<std::pair<std::string, std::uint64_t>> log;

private:
    int note(const std::string& name)
    {
        // The attempt is logged before its result is decided, so an operation that is set to fail
        // still shows in calls(). The answer is 1 for success and 0 for a name in failing.
        log.emplace_back(name, m_clock.nowMs());
        return failing.count(name) != 0 ? 0 : 1;
    }
    plat::ManualClockC& m_clock;
};

// The WiFi records of the device services: the name the next join uses and
// the passwords kept per network.
class WifiRecordsD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    void setSsid(const char* ssid) override { current = ssid; }
    void getSsid(char* out) override { std::strcpy(out, current.c_str()); }
    short checkSsid(char* ssid, char* password) override
    {
        // An unknown network answers 26 and leaves the password buffer untouched. A known one
        // copies its password out and answers 0, so the caller's buffer must have room for it.
        auto it = kept.find(ssid);
        if (it == kept.end())
            return 26;
        std::strcpy(password, it->second.c_str());
        return 0;
    }
    short saveSsid(char* ssid, char* password) override
    {
        // Saving under a name that is already kept replaces its password.
        kept[ssid] = password;
        return 0;
    }
    std::string current;
    std::map<std::string, std::string> kept;
};

// Puts the three doubles in place of the installed pool, radio module and device services for one
// test, and offers helpers that act on the dialogs as an operator would. The doubles collect their
// notes over the whole test, so a test that checks a single step clears them or takes a count just
// before it.
class CommunicationSettingsTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the pool to be wrapped is the one installed after its
        // set-up. The cache singleton is dropped at the end, so that no instance from before the
        // doubles went in is carried into the test.
        MsgBoxFixture::SetUp();
        m_real = StatusPoolIC::instance();
        m_pool = std::make_unique<ComPoolD>(m_real);
        StatusPoolIC::install(m_pool.get());
        SystemUtilityIC::install(&m_records);
        BTEspMgrIC::install(&m_radio);
        SettingsCacheC::destroyInstance();
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: the cache goes while the doubles are still installed, then
        // the base's own doubles and the real pool return. This has to happen here, because the
        // installed pointers refer to members of this fixture, which are destroyed after TearDown.
        SettingsCacheC::destroyInstance();
        BTEspMgrIC::install(&m_doubles.esp);
        SystemUtilityIC::install(&m_utility);
        StatusPoolIC::install(m_real);
        MsgBoxFixture::TearDown();
    }
    short status(unsigned short id)
    {
        // The start value of -99 shows in the failed comparison when a read does not deliver
        // anything.
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    // A failed assertion leaves only this helper, not the calling test, which goes on after
    // reporting the status id. These writes are meant as preparation, so tests that check writes
    // clear the list afterwards.
    void set(unsigned short id, short value) { ASSERT_EQ(devSetStatus(id, value), 0) << id; }
    // The radio statuses, with serial parameters the lists show as stored.
    void radio(short interface, short bluetooth, short wifi)
    {
        set(72, interface);
        set(74, bluetooth);
        set(127, wifi);
        set(70, 5);
        set(71, 1024);
    }
    // A list's choice at the index taken as the operator takes it, with
    // the clock moving through the pauses.
    void pick(Dlg& dialog, std::int16_t list, std::uint16_t index)
    {
        // The list takes the new entry first and the dialog hears of it second, so onChoice finds
        // the new selection in the list. The pump is made just before that call and lives until
        // the helper returns, which covers the pauses taken inside it.
        dialog.getList(list)->select(index);
        ClockPumpC pump(m_clock, 50);
        dialog.onChoice(list);
    }
    // Toggles a radio list (On and Off swap places).
    void toggle(Dlg& dialog, std::int16_t list)
    {
        // Text 1329 is On and stands at index 1, Off stands at index 0. A list showing 1329
        // therefore gets index 0, any other text gets index 1.
        pick(dialog, list, static_cast<std::uint16_t>(dialog.shownText(list) == 1329 ? 0 : 1));
    }
    // The operation a softkey's command carries: an application's, a
    // dialog's plus 100, -1 for a no-op, 0 for none.
    int softkey(Dlg& dialog, std::int16_t key)
    {
        CommandC* command = nullptr;
        {
            // The pump is needed only while the dialog handles the key; the inner block ends it
            // before the command is looked at.
            ClockPumpC pump(m_clock, 50);
            dialog.onSoftkey(key, command);
        }
        return operationOf(command);
    }
    // Takes over the command and deletes it, so the caller must not use the pointer again. Adding
    // 100 keeps the dialog operations apart from those of an application: a close gives 100 +
    // DLG_OP_CLOSE. A null command gives 0, and a command of another kind gives -1.
    static int operationOf(CommandC* command)
    {
        int operation = 0;
        if (const auto* appl = dynamic_cast<ApplCmdC*>(command))
            operation = appl->getOperation();
        else if (auto* dlg = dynamic_cast<DlgCmdC*>(command))
        {
            operation = 100 + dlg->getOperation();
            // The dialog of an open command is never run here, so it has to be freed separately,
            // and before the command through which it is reached.
            if (dlg->getOperation() == DLG_OP_OPEN)
                delete dlg->getDialog();
        }
        else if (command != nullptr)
            operation = -1;
        delete command;
        return operation;
    }
    int shown(int id) const
    {
        // Counts since the start of the test. Loops with several cases therefore take the count
        // before a step and compare the difference.
        return static_cast<int>(std::count(m_factory.shown.begin(), m_factory.shown.end(), id));
    }
    // The networks named n1, n2, ...
    void networks(int count)
    {
        m_radio.networks.clear();
        for (int i = 1; i <= count; ++i)
            m_radio.networks.push_back("n" + std::to_string(i));
    }
    std::string row(const WIFISrchDlgC& search, int at) const
    {
        std::string text = narrow(search.getRowText(at));
        // Cuts the blanks that pad the row. For a row of blanks only, the search gives npos, npos
        // + 1 wraps to 0, and the result is an empty text.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::string titleCount(const WIFISrchDlgC& search) const
    {
        const std::string title = narrow(search.getTitle());
        // The part after the last blank of the title, such as "8/10": the current network and the
        // number found.
        return title.substr(title.rfind(' ') + 1);
    }

    // Kept so that TearDown can install it again; m_pool wraps this same object.
    StatusPoolIC* m_real = nullptr;
    std::unique_ptr<ComPoolD> m_pool;
    // The radio holds a reference to the clock and the records are built on the log of m_doubles.
    // Both come from the base class, which is constructed before these members and destroyed after
    // them.
    RadioD m_radio{m_clock};
    WifiRecordsD m_records{m_doubles.log};
};

TEST_F(CommunicationSettingsTest, RadioSwitchesActAtOnceWithTheirPausesAndKeepTheLastGoodState)
{
    // Each case starts from the three stored statuses, toggles one radio list and names the
    // operation that fails, the calls expected in order, the flags left in the cache and the
    // number of failure boxes.
    struct CaseT
    {
        const char* what;
        short interface, bluetooth, wifi;
        std::int16_t toggled;
        const char* failing;
        const char* calls;
        short bluetoothAfter, wifiAfter;
        int failedBoxes;
        bool pauseBeforeStart;
    };
    // The module serves one radio at a time, so switching one on first stops the other if that is
    // on. When the stop fails, the start is not tried and the old radio stays on: stopBle fails,
    // Bluetooth remains 1. When the start fails, the new radio is stopped again and both flags end
    // at 0, as in "stopBle startWifi stopWifi".
    const CaseT cases[] = {
        {"Bluetooth on, WiFi on", 2, 1, 0, Dlg::LIST_WIFI, "", "stopBle startWifi", 0, 1, 0, true},
        {"WiFi on, Bluetooth on", 3, 0, 1, Dlg::LIST_BLUETOOTH, "", "stopWifi startBle", 1, 0, 0, true},
        {"WiFi off", 2, 0, 1, Dlg::LIST_WIFI, "", "stopWifi", 0, 0, 0, false},
        {"Bluetooth off", 3, 1, 0, Dlg::LIST_BLUETOOTH, "", "stopBle", 0, 0, 0, false},
        {"module silent at the start", 2, 1, 0, Dlg::LIST_WIFI, "startWifi", "stopBle startWifi stopWifi", 0, 0, 1, true},
        {"module silent at the stop", 2, 1, 0, Dlg::LIST_WIFI, "stopBle", "stopBle", 1, 0, 1, false},
        {"Bluetooth refuses to start", 3, 0, 0, Dlg::LIST_BLUETOOTH, "startBle", "startBle stopBle", 0, 0, 1, false},
        {"WiFi refuses to stop", 2, 0, 1, Dlg::LIST_WIFI, "stopWifi", "stopWifi", 0, 1, 1, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        radio(c.interface, c.bluetooth, c.wifi);
        m_radio.log.clear();
        m_radio.failing = {c.failing};
        const int boxesBefore = shown(22190);
        Dlg dialog(nullptr);
        // The key that answers the failure box is queued beforehand, because the box comes up
        // inside toggle. It is queued only when a box is expected, so no key is left over for the
        // next case.
        if (c.failedBoxes > 0)
            pushKey(KEY_SOFT4);
        toggle(dialog, c.toggled);
        EXPECT_EQ(m_radio.calls(), c.calls);
        EXPECT_EQ(dialog.getCache().get(F::BLUETOOTH_ON), c.bluetoothAfter);
        EXPECT_EQ(dialog.getCache().get(F::WIFI_ON), c.wifiAfter);
        EXPECT_EQ(shown(22190) - boxesBefore, c.failedBoxes);
        // A stop before a start waits for the module.
        if (c.pauseBeforeStart)
            EXPECT_GE(m_radio.between(m_radio.log[0].first, m_radio.log[1].first), Dlg::RADIO_PAUSE_MS);
    }
    // The Bluetooth list shows Off once WiFi took the module, also back on
    // the Bluetooth interface.
    radio(3, 1, 0);
    // The failing set of the last case, with stopWifi in it, is still active here. It does not
    // matter, since switching WiFi on from Bluetooth needs only stopBle and startWifi.
    Dlg dialog(nullptr);
    EXPECT_EQ(dialog.shownText(Dlg::LIST_BLUETOOTH), 1329);
    // Index 1 of the interface list is WiFi (2) and index 2 is Bluetooth (3).
    pick(dialog, Dlg::LIST_INTERFACE, 1);
    toggle(dialog, Dlg::LIST_WIFI);
    EXPECT_EQ(dialog.shownText(Dlg::LIST_WIFI), 1329);
    pick(dialog, Dlg::LIST_INTERFACE, 2);
    EXPECT_EQ(dialog.shownText(Dlg::LIST_BLUETOOTH), 1330);
}

TEST_F(CommunicationSettingsTest, LeavingWithNothingToStorePutsTheRadioBackAsItWasWhenOpened)
{
    struct CaseT
    {
        short interface, bluetooth, wifi;
        std::int16_t leaveBy; // a softkey, or 0 for escape
        const char* restore;
    };
    // The expected calls depend on the state at opening, not on the last switch. Opened with both
    // radios off, both are stopped; opened with one on, the other is stopped first and then that
    // one is started.
    const CaseT cases[] = {
        {2, 0, 0, Dlg::KEY_STORE, "stopWifi stopBle"},
        {2, 0, 1, Dlg::KEY_STORE, "stopBle startWifi"},
        {3, 1, 0, 0, "stopWifi startBle"},
        // Exit and the main menu leave the radio as it is.
        {2, 0, 0, Dlg::KEY_EXIT, ""},
        {2, 0, 0, Dlg::KEY_MAIN_MENU, ""},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.leaveBy);
        radio(c.interface, c.bluetooth, c.wifi);
        Dlg dialog(nullptr);
        const std::int16_t list = c.interface == 2 ? Dlg::LIST_WIFI : Dlg::LIST_BLUETOOTH;
        // Two toggles, for example off to on to off, bring the cache back to the stored values,
        // while the module has really been switched twice. That is how leaving without changes can
        // still have a radio state to restore.
        toggle(dialog, list);
        toggle(dialog, list);
        EXPECT_FALSE(dialog.getCache().hasChanges());
        // Cleared after the toggles, so that only the calls and writes made by leaving are
        // compared.
        m_radio.log.clear();
        m_pool->writes.clear();
        int operation = 0;
        if (c.leaveBy == 0)
        {
            CommandC* command = nullptr;
            dialog.onEscape(command);
            operation = operationOf(command);
        }
        else
            operation = softkey(dialog, c.leaveBy);
        // Only the main menu key answers with the return to the main menu; store, exit and escape
        // end the application.
        EXPECT_EQ(operation, c.leaveBy == Dlg::KEY_MAIN_MENU ? APPL_OP_RETURN_TO_MAIN : APPL_OP_END);
        EXPECT_EQ(m_radio.calls(), c.restore);
        EXPECT_TRUE(m_pool->writes.empty());
    }
    // Exit after a change stores nothing either.
    radio(2, 0, 0);
    Dlg dialog(nullptr);
    toggle(dialog, Dlg::LIST_WIFI);
    m_pool->writes.clear();
    m_radio.log.clear();
    EXPECT_EQ(softkey(dialog, Dlg::KEY_EXIT), APPL_OP_END);
    EXPECT_TRUE(m_pool->writes.empty());
    EXPECT_EQ(m_radio.calls(), "");
    // The list was switched on, yet the stored flag is still 0, because the choice lived only in
    // the cache.
    EXPECT_EQ(status(127), 0);
}

TEST_F(CommunicationSettingsTest, StoringWritesTheChangesWithTheBox)
{
    radio(2, 0, 0);
    set(73, 0);
    Dlg dialog(nullptr);
    toggle(dialog, Dlg::LIST_WIFI);
    pick(dialog, Dlg::LIST_73, 1);
    // Cleared after the switch, so an empty list of calls below means that storing did not operate
    // the module a second time.
    m_radio.log.clear();
    EXPECT_EQ(softkey(dialog, Dlg::KEY_STORE), APPL_OP_END);
    EXPECT_EQ(shown(1500), 1);
    EXPECT_EQ(status(127), 1);
    EXPECT_EQ(status(73), 1);
    EXPECT_EQ(status(72), 2);
    EXPECT_EQ(m_radio.calls(), "") << "the radio stays as switched";
}

TEST_F(CommunicationSettingsTest, SpecialRatesTakeTheDevicesWordFormatAndGiveTheEarlierOneBack)
{
    radio(0, 0, 0);
    set(70, 5);
    set(71, 1024);
    // The formats the device takes for codes 1 and 2. Both differ from the stored 1024, so the
    // test can tell whether a format came from the device or from the earlier setting.
    m_pool->wordFormatOfRate = {{1, 256}, {2, 512}};
    Dlg dialog(nullptr);
    ASSERT_TRUE(dialog.getCache().hasValue597());
    // Value 0, whose interface lets the serial items be changed.
    dialog.getCache().set(F::INTERFACE, 0);
    // The stored interface 0 became 3 while the dialog was built, which is why 0 is set in the
    // cache again. The refresh then lets the items follow it.
    dialog.refresh();
    ASSERT_TRUE(dialog.isItemFocusable(Dlg::LIST_GROUP));
    EXPECT_EQ(dialog.shownText(Dlg::LIST_BAUD), 1334);
    m_pool->writes.clear();
    pick(dialog, Dlg::LIST_BAUD, 9); // 1341: code 1
    // The dialog writes 70 = 1 to learn the device's format, which sets 71 to 256 unnoted, and
    // then puts back the 5 and the 1024 it found. The order matters: the rate goes back first and
    // the word format after it.
    const std::vector<std::pair<unsigned short, short>> written = {{70, 1}, {70, 5}, {71, 1024}};
    EXPECT_EQ(m_pool->writes, written) << "the code at once, then the snapshot back";
    EXPECT_EQ(status(70), 5);
    EXPECT_EQ(status(71), 1024);
    // The cache now holds the device's 256 while the pool is back at 1024: the choice is pending
    // until it is stored.
    EXPECT_EQ(dialog.getCache().get(F::WORD_FORMAT), 256);
    EXPECT_EQ(dialog.getCache().getWordFormatGroup(), 2);
    EXPECT_EQ(dialog.shownText(Dlg::LIST_WORD), 1345);
    for (std::int16_t list : {Dlg::LIST_GROUP, Dlg::LIST_WORD})
        EXPECT_FALSE(dialog.isItemFocusable(list)) << list;
    // Code 2 after code 1 keeps the first stash; a normal code brings it back.
    pick(dialog, Dlg::LIST_BAUD, 10);
    // If the second special rate had replaced the stashed format, the normal rate below would
    // bring back 256 instead of 1024.
    EXPECT_EQ(dialog.getCache().get(F::WORD_FORMAT), 512);
    pick(dialog, Dlg::LIST_BAUD, 6); // 1336: code 6
    EXPECT_EQ(dialog.getCache().get(F::WORD_FORMAT), 1024);
    EXPECT_EQ(dialog.getCache().getWordFormatGroup(), 1);
    EXPECT_EQ(dialog.shownText(Dlg::LIST_WORD), 1346);
    EXPECT_TRUE(dialog.isItemFocusable(Dlg::LIST_GROUP));
    // A code the list does not hold is shown as 115200 (10).
    set(70, 8);
    Dlg other(nullptr);
    EXPECT_EQ(other.shownText(Dlg::LIST_BAUD), 1340);
    // The cache holds the substitute 10 too, not the stored 8, so the list and the value agree.
    EXPECT_EQ(other.getCache().get(F::BAUD_RATE), 10);
}

TEST_F(CommunicationSettingsTest, WordFormatGroupsGiveTheirFormats)
{
    struct CaseT
    {
        short stored;
        std::uint16_t groupIndex;
        short format;
        TEXT_ID shown;
    };
    // Index 0 stands for the formats 1024 and 512, index 1 for 256. A stored format that already
    // belongs to the chosen group is kept, as 512 is; otherwise the group's own default comes in,
    // so 256 or 0 with index 0 gives 1024.
    const CaseT cases[] = {{1024, 1, 256, 1345}, {512, 0, 512, 1347}, {256, 0, 1024, 1346}, {0, 0, 1024, 1346}};
    for (const CaseT& c : cases)
    {
        radio(0, 0, 0);
        set(70, 5);
        set(71, c.stored);
        Dlg dialog(nullptr);
        pick(dialog, Dlg::LIST_GROUP, c.groupIndex);
        EXPECT_EQ(dialog.getCache().get(F::WORD_FORMAT), c.format) << c.stored;
        EXPECT_EQ(dialog.shownText(Dlg::LIST_WORD), c.shown) << c.stored;
    }
}

TEST_F(CommunicationSettingsTest, TheInterfaceEnablesItsItemsAndSoftkeys)
{
    struct CaseT
    {
        const char* what;
        short interface; // as set after the dialog was built
        std::vector<std::int16_t> enabled;
        std::vector<std::int16_t> disabled;
        bool defaults, search;
    };
    const CaseT cases[] = {
        {"WiFi", 2, {1302, 1324, 1323}, {1304, 1306, 1308, 1310, 1312, 1315, 1303, 1305, 1307, 1309, 1311, 1313, 1314},
         false, true},
        {"Bluetooth", 3, {1302, 1304, 1303}, {1324, 1306, 1308, 1310, 1312, 1315, 1305, 1309, 1314, 1323}, false, false},
        {"value 4", 4, {1302, 1304, 1303}, {1324, 1306, 1323}, false, false},
        {"cable", 1, {1302}, {1301, 1303, 1304, 1306, 1310, 1312, 1323, 1324}, false, false},
        {"value 0", 0, {1302, 1301, 1306, 1308, 1310, 1312, 1315, 1305, 1311, 1314}, {1304, 1324, 1303, 1323}, true,
         false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        radio(2, 0, 1);
        Dlg dialog(nullptr);
        // Set in the cache after building, because building turns a stored 0 into 3 and the row
        // for value 0 could otherwise not be reached.
        dialog.getCache().set(F::INTERFACE, c.interface);
        dialog.refresh();
        for (std::int16_t id : c.enabled)
            EXPECT_TRUE(dialog.isItemEnabled(id)) << id;
        for (std::int16_t id : c.disabled)
            EXPECT_FALSE(dialog.isItemEnabled(id)) << id;
        // For these three lists, being enabled and being able to take the focus must go together,
        // whichever interface is set.
        for (std::int16_t id : {Dlg::LIST_BLUETOOTH, Dlg::LIST_BAUD, Dlg::LIST_WIFI})
            EXPECT_EQ(dialog.isItemFocusable(id), dialog.isItemEnabled(id)) << id;
        EXPECT_EQ(dialog.isSoftkeyShown(Dlg::KEY_DEFAULTS), c.defaults);
        EXPECT_EQ(dialog.isSoftkeyShown(Dlg::KEY_SEARCH), c.search);
    }
    // The stored interface is normalised when the dialog is built: a cable
    // clears both radio flags, anything unknown becomes Bluetooth.
    struct StoredT
    {
        short stored, shown, bluetooth;
    };
    // Each row starts with the Bluetooth flag stored as 1. Only the cable (1) clears it; 0 becomes
    // 3 and keeps it, and 2 and 3 stay as they are.
    for (const StoredT& s : {StoredT{1, 1, 0}, StoredT{0, 3, 1}, StoredT{2, 2, 1}, StoredT{3, 3, 1}})
    {
        radio(s.stored, 1, 0);
        Dlg dialog(nullptr);
        EXPECT_EQ(dialog.getCache().get(F::INTERFACE), s.shown) << s.stored;
        EXPECT_EQ(dialog.getCache().get(F::BLUETOOTH_ON), s.bluetooth) << s.stored;
    }
}

TEST_F(CommunicationSettingsTest, AFixedStatusShowsItsBoxAndTheStoredValueAgain)
{
    for (auto [status, list, index] : {std::tuple<unsigned short, std::int16_t, std::uint16_t>{72, Dlg::LIST_INTERFACE, 1},
                                       {70, Dlg::LIST_BAUD, 0},
                                       {74, Dlg::LIST_BLUETOOTH, 1}})
    {
        radio(3, 0, 0);
        // The assignment replaces the whole set, so exactly one status is marked by the test in
        // each round.
        m_pool->fixedIds = {status};
        const int before = shown(6260);
        Dlg dialog(nullptr);
        const TEXT_ID was = dialog.shownText(list);
        m_radio.log.clear();
        pick(dialog, list, index);
        EXPECT_EQ(shown(6260) - before, 1) << status;
        // pick has already moved the list to the new entry, so the dialog must actively set it
        // back to the stored one for this to hold.
        EXPECT_EQ(dialog.shownText(list), was) << status;
        EXPECT_FALSE(dialog.getCache().hasChanges()) << status;
        EXPECT_EQ(m_radio.calls(), "") << status;
    }
}

TEST_F(CommunicationSettingsTest, TheSearchListsUpToTwentyNetworksInACircle)
{
    struct CaseT
    {
        int networks;
        int found;
        bool connect;
        int noNetworkBoxes;
    };
    // 25 networks reach the limit of 20, three are listed in full, and none leads to the box, no
    // connect key and the title count "0/0".
    for (const CaseT& c : {CaseT{25, 20, true, 0}, CaseT{3, 3, true, 0}, CaseT{0, 0, false, 1}})
    {
        networks(c.networks);
        const int before = shown(22150);
        WIFISrchDlgC search;
        if (c.noNetworkBoxes > 0)
            pushKey(KEY_SOFT4);
        {
            ClockPumpC pump(m_clock, 50);
            search.search(WIFISrchDlgC::FIRST_SEARCH_PAUSE_MS);
        }
        EXPECT_EQ(search.getFound(), c.found) << c.networks;
        EXPECT_EQ(search.isConnectShown(), c.connect) << c.networks;
        EXPECT_EQ(shown(22150) - before, c.noNetworkBoxes) << c.networks;
        EXPECT_EQ(titleCount(search), (c.found > 0 ? "1/" : "0/") + std::to_string(c.found)) << c.networks;
        // The number fills four columns before the name, so "1   n1" and "10  n10" line up.
        EXPECT_EQ(row(search, 0), c.found > 0 ? "1   n1" : "") << c.networks;
    }

    // Ten networks in seven rows: down past the last row scrolls, past the
    // last network comes the first; up from the first comes the last.
    {
        networks(10);
        WIFISrchDlgC search;
        {
            ClockPumpC pump(m_clock, 50);
            search.search(0);
        }
        ASSERT_EQ(search.getRows(), WIFISrchDlgC::MAX_ROWS);
        // Six steps reach network 7 in the last row. The seventh keeps the selection in row 6 and
        // scrolls by one, so the rows show networks 2 to 8.
        for (int i = 0; i < 7; ++i)
            search.step(true);
        EXPECT_EQ(search.getCurrent(), 8);
        EXPECT_EQ(search.getSelectedRow(), 6);
        EXPECT_EQ(row(search, 0), "2   n2");
        EXPECT_EQ(row(search, 6), "8   n8");
        EXPECT_EQ(titleCount(search), "8/10");
        // Three more steps pass 9 and 10 and arrive at 1. The rows now show 5, 6, 7, 8, 9, 10 and
        // 1, which is why row 0 is network 5 just below.
        for (int i = 0; i < 3; ++i)
            search.step(true);
        EXPECT_EQ(search.getCurrent(), 1);
        EXPECT_EQ(row(search, 6), "1   n1");
        search.selectRow(0);
        EXPECT_EQ(search.getCurrent(), 5);
        // From 5 the steps go to 4, 3, 2, 1 and then round to 10, with the selection staying in
        // the top row.
        for (int i = 0; i < 5; ++i)
            search.step(false);
        EXPECT_EQ(search.getCurrent(), 10);
        EXPECT_EQ(row(search, 0), "10  n10");
    }
    // Three networks: the selection wraps within the rows.
    {
        networks(3);
        WIFISrchDlgC few;
        {
            ClockPumpC pump(m_clock, 50);
            few.search(0);
        }
        few.step(false);
        EXPECT_EQ(few.getCurrent(), 3);
        EXPECT_EQ(few.getSelectedRow(), 2);
    }
    // A single network: the arrows only beep.
    networks(1);
    WIFISrchDlgC one;
    {
        ClockPumpC pump(m_clock, 50);
        one.search(0);
    }
    const int beeps = calls("beepAlarm");
    one.step(true);
    one.step(false);
    EXPECT_EQ(calls("beepAlarm") - beeps, 2);
    EXPECT_EQ(one.getCurrent(), 1);
}

TEST_F(CommunicationSettingsTest, ConnectJoinsWithAStoredPasswordOrAsksForOne)
{
    networks(3);
    // Only n2 has a password kept, so the same connect call takes both ways in this test: asking
    // for n1, joining at once for n2.
    m_records.kept["n2"] = COMRUN_PASSWORD;
    WIFISrchDlgC search;
    {
        ClockPumpC pump(m_clock, 50);
        search.search(0);
    }
    // n1 has no password kept: the password dialog opens, nothing is joined.
    CommandC* command = nullptr;
    {
        ClockPumpC pump(m_clock, 50);
        command = search.connect();
    }
    auto* open = dynamic_cast<DlgCmdC*>(command);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getOperation(), DLG_OP_OPEN);
    // The command does not free the dialog it carries, so both are deleted here, the dialog first
    // because it is reached through the command.
    EXPECT_NE(dynamic_cast<WIFIPasswordC*>(open->getDialog()), nullptr);
    delete open->getDialog();
    delete command;
    // The network's name is set in the records before the password dialog opens; that is where the
    // dialog finds which network to join.
    EXPECT_EQ(m_records.current, "n1");
    EXPECT_TRUE(m_radio.joinedWith.empty());
    // n2 has one: joined without asking, the address shown, the search closes.
    search.step(true);
    // Queued for the address box, which comes up inside connect.
    pushKey(KEY_SOFT4);
    {
        ClockPumpC pump(m_clock, 50);
        command = search.connect();
    }
    EXPECT_EQ(operationOf(command), 100 + DLG_OP_CLOSE);
    // A single entry proves that the first connect, for n1, never reached the module.
    EXPECT_EQ(m_radio.joinedWith, std::vector<std::string>{std::string("n2/") + COMRUN_PASSWORD});
    ASSERT_EQ(shown(22140), 1);
    EXPECT_EQ(m_factory.fields.back(), std::string("IP: ") + COMRUN_ADDRESS);
}

TEST_F(CommunicationSettingsTest, ThePasswordDialogJoinsWithTheRightOneOnly)
{
    struct CaseT
    {
        const char* typed;
        int operation; // of the command connect answers
        bool joinTried, kept;
        int beeps;
    };
    // The accepted password has to be the last case: kept is not cleared between rounds, so an
    // earlier success would make the "not kept" checks fail. A wrong password is tried and leaves
    // the dialog open without a beep; one of 20 characters is turned down with a beep before the
    // module is asked.
    const CaseT cases[] = {
        {"wrong-one", -1, true, false, 0},
        {"12345678901234567890", -1, false, false, 1},
        {COMRUN_PASSWORD, 100 + DLG_OP_CLOSE, true, true, 0},
    };
    // The dialog is opened without a search here, so the network name that the search would have
    // set is given directly.
    m_records.current = "site";
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.typed);
        m_radio.joinedWith.clear();
        const int boxes = shown(22140);
        const int beeps = calls("beepAlarm");
        WIFIPasswordC dialog;
        dialog.editPassword().assignNarrow(c.typed);
        if (c.kept)
            pushKey(KEY_SOFT4);
        EXPECT_EQ(operationOf(dialog.connect()), c.operation);
        EXPECT_EQ(!m_radio.joinedWith.empty(), c.joinTried);
        EXPECT_EQ(m_records.kept.count("site") != 0, c.kept);
        EXPECT_EQ(shown(22140) - boxes, c.kept ? 1 : 0);
        EXPECT_EQ(calls("beepAlarm") - beeps, c.beeps);
    }
    EXPECT_EQ(m_records.kept["site"], COMRUN_PASSWORD);
    EXPECT_EQ(m_factory.fields.back(), std::string("IP: ") + COMRUN_ADDRESS);
}

TEST_F(CommunicationSettingsTest, TheBluetoothPinBecomesTheMasterPinSetting)
{
    struct CaseT
    {
        const char* typed;
        bool taken;
    };
    // Digits only, and at most 16 of them: the 16-digit entry is taken, the 17-digit one and the
    // one with a letter are refused.
    const CaseT cases[] = {{"1234", true}, {"12a4", false}, {"", false}, {"12345678901234567", false},
                           {"0000111122223333", true}};
    // Starts as the setting found and moves on only with an accepted entry, so after a refusal the
    // comparison shows that the earlier PIN is still in force.
    std::string expected = BluetoothPinSettingC::pin();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const int beeps = calls("beepAlarm");
        MnuBtPinC dialog;
        dialog.editPin().assignNarrow(c.typed);
        // An accepted PIN closes the dialog; a refused one answers with a no-op, which leaves it
        // open for another try, and beeps once.
        EXPECT_EQ(operationOf(dialog.accept()), c.taken ? 100 + DLG_OP_CLOSE : -1);
        if (c.taken)
            expected = c.typed;
        EXPECT_EQ(BluetoothPinSettingC::pin(), expected);
        EXPECT_EQ(calls("beepAlarm") - beeps, c.taken ? 0 : 1);
    }
    EXPECT_EQ(expected, "0000111122223333");
}

TEST_F(CommunicationSettingsTest, SecretsAreShownAsStars)
{
    WIFIPasswordC password;
    password.editPassword().assignNarrow("ab3 d");
    MnuBtPinC pin;
    pin.editPin().assignNarrow("4711");
    RegistryC* registry = RegistryC::getInstance();
    // The fields are looked up by their ids in the registry, so both dialogs must still be alive
    // while these pointers are used.
    const LeafAdgC* fields[2] = {dynamic_cast<const LeafAdgC*>(registry->findAdget(WIFIPasswordC::PASSWORD_FIELD)),
                                 dynamic_cast<const LeafAdgC*>(registry->findAdget(MnuBtPinC::PIN_FIELD))};
    ASSERT_NE(fields[0], nullptr);
    ASSERT_NE(fields[1], nullptr);
    // One star for each character, the blank included: five characters typed give five stars.
    EXPECT_EQ(narrow(*fields[0]->getDisplayText()), "*****");
    EXPECT_EQ(narrow(*fields[1]->getDisplayText()), "****");
    EXPECT_TRUE(fields[0]->isTextMasked());
}
TEST_F(CommunicationSettingsTest, TheApplicationAsksTheTolerancePinFirstWhileItIsOn)
{
    for (bool pinOn : {true, false})
    {
        // Set before the application is made and started, since start decides which dialog comes
        // first.
        setTolerancePinOn(pinOn);
        MenuCommunicationApplC application;
        ASSERT_TRUE(application.start());
        DialogAdgC* first = application.getTopDialog();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getId(), pinOn ? UgtTolerancePinDlgC::DIALOG_ID : Dlg::DIALOG_ID) << pinOn;
        if (pinOn)
        {
            // The accepted code's report replaces the entry by the settings.
            CommandC* command = new UserDlgCmdC(0, UgtTolerancePinDlgC::ACTION_ACCEPTED);
            // The target names the dialog the report comes from, here the PIN entry on top.
            command->setTarget(first);
            // The pointer is passed by reference and names a no-op afterwards, so the delete below
            // frees the replacement. The top dialog is asked for anew, because first no longer
            // stands for the dialog on top.
            application.filterCommand(command);
            EXPECT_NE(dynamic_cast<NopCmdC*>(command), nullptr);
            delete command;
            ASSERT_NE(application.getTopDialog(), nullptr);
            EXPECT_EQ(application.getTopDialog()->getId(), Dlg::DIALOG_ID);
        }
        application.stop();
    }
}
} // namespace comsettings
