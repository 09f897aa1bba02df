/*
 * Shows the instrument's data, versions, clock and job counts on a paged dialog and lets the user
 * walk through the jobs in memory. The constructor hands the fields pointers to member texts and
 * time stamps, and activate starts the timer and the job walk before fill reads everything into
 * those members. After that each tick renews the clock, and now and then battery and temperature.
 * handleEvent takes its own timer, the job arrows and the key sequence first and leaves other
 * events to the base. Softkey presses come back through filterCommand, which swaps the shared user
 * command for the one onSoftkey picks.
 */
#include "app/settings/MnuSysInfoDlgC.h"

#include <cstring>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LanguageFiles.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/MnuFormIntConfDlgC.h"
#include "app/menus/MnuFormIntFailDlgC.h"
#include "app/menus/MnuResetAllDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/settings/MenuSettingsCommonApplC.h"
#include "app/settings/MenuSwInfoApplC.h"
#include "app/settings/MnuCleanInfoC.h"
#include "app/settings/MnuHwOptionsApplC.h"
#include "app/settings/MnuServDateDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "platform/DebugOutput.h"

namespace
{
constexpr unsigned short SYSINFO_TYPE_TEXT = 13;
constexpr unsigned short SYSINFO_SERIAL_VALUE = 12;
constexpr unsigned short SYSINFO_EQUIPMENT_TEXT = 14;
constexpr unsigned short SYSINFO_BATTERY = 90;
constexpr unsigned short SYSINFO_TEMPERATURE = 91;
constexpr unsigned short SYSINFO_TEMPERATURE_UNIT = 42;
constexpr unsigned short SYSINFO_EDM_VERSION = 595;
constexpr unsigned short SYSINFO_CURRENT_JOB = 913;
constexpr int SYSINFO_PROPERTY_EDITION_1 = 207;
constexpr int SYSINFO_PROPERTY_EDITION_2 = 215;
constexpr int SYSINFO_PROPERTY_EDITION_3 = 12;
constexpr int SYSINFO_COMMON_SETTINGS_PAGE = 1;
// The constructor makes one row and one text field for each id here, so a new text row has to be
// listed before fill writes to it. TYPE stands first because row() falls back to the first entry.
constexpr std::int16_t SYSINFO_TEXT_ROWS[] = {
    MnuSysInfoDlgC::TYPE,           MnuSysInfoDlgC::SERIAL,      MnuSysInfoDlgC::EQUIPMENT,
    MnuSysInfoDlgC::BATTERY,        MnuSysInfoDlgC::TEMPERATURE, MnuSysInfoDlgC::BOARD,
    MnuSysInfoDlgC::FIRMWARE,       MnuSysInfoDlgC::BUILD,       MnuSysInfoDlgC::LANGUAGE,
    MnuSysInfoDlgC::LANGUAGE_VERSION, MnuSysInfoDlgC::EDM_FIRMWARE, MnuSysInfoDlgC::JOB_COUNT,
    MnuSysInfoDlgC::STATIONS,       MnuSysInfoDlgC::FIXED_POINTS, MnuSysInfoDlgC::RECORDS,
    MnuSysInfoDlgC::SHUTDOWN_NUMBER, MnuSysInfoDlgC::SHUTDOWN_TEXT};

bool sysInfoHas(int property)
{
    return devHasProperty(static_cast<CSV::SensorTypePropertyT>(property));
}
} // namespace

MnuSysInfoDlgC::MnuSysInfoDlgC()
    : UserDialogAdgC(DIALOG_ID), m_memoryUse(0.0F), m_softkeyCommand(CMD_KIND_USER, SOFTKEYS),
      m_listCommand(CMD_KIND_USER, JOB_LIST), m_timer(), m_ticks(0), m_esu(), m_cache(SettingsCacheC::instance()),
      m_sequenceStep(0), m_initialPage(0), m_firstActivation(true)
{
    // The fields are handed pointers into m_rows, so all rows are added before the first pointer
    // is taken. A push_back after the loop below could move the rows and leave those pointers
    // dangling.
    m_rows.reserve(std::size(SYSINFO_TEXT_ROWS));
    for (std::int16_t adget : SYSINFO_TEXT_ROWS)
        m_rows.push_back({adget, FixStringT()});
    for (RowT& each : m_rows)
    {
        auto* field = new StringAdgC(each.adget, &each.text, nullptr);
        if (each.adget == TYPE || each.adget == SHUTDOWN_TEXT || each.adget == BOARD)
            field->setAlignment(StringAdgC::ALIGN_LEFT);
        m_fields.push_back(field);
    }
    m_jobList = new SelectionListAdgC(JOB_LIST);
    // The list holds one item only, the job under the walk; showJob rewrites item 0 and stepJob
    // changes the job behind it.
    m_jobList->addItemText(&m_jobName, &m_listCommand);
    m_serviceDateField = new DateAdgC(SERVICE_DATE, &m_serviceDate, nullptr);
    m_dateField = new DateAdgC(DATE, &m_clock, nullptr);
    m_timeField = new TimeAdgC(TIME, &m_clock, nullptr);
    // These three only display, so they are kept out of the focus.
    for (LeafAdgC* shown : std::initializer_list<LeafAdgC*>{m_serviceDateField, m_dateField, m_timeField})
        shown->setFocusableFlag(false);
    m_memoryBar = new ProgressBarAdgC(MEMORY, &m_memoryUse, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // All keys share one prototype command, so filterCommand has to ask the bar which key was
    // pressed. KEY_NONE has no case in onSoftkey and ends as a NopCmdC.
    for (std::int16_t key : {KEY_SOFTWARE, KEY_CLOSE, KEY_RESET_ALL, KEY_FORMAT, KEY_NONE, KEY_HARDWARE, KEY_SETTINGS,
                             KEY_SERVICE_DATE})
        m_softkeys->addSoftkey(key, &m_softkeyCommand);
    // The service date is a key's, not a tap's.
    m_softkeys->setSoftkeyTouchOff(KEY_SERVICE_DATE, true);
    m_jobs.setWrapAround(true);
    m_esu.load();
    // The cache is a shared instance that may be null; it is tested before each use and the
    // destructor does not delete it.
    if (m_cache != nullptr)
    {
        m_cache->setLanguageEditable(false);
        m_cache->load();
    }
    makeCurrentTimeStamp(m_clock);
}

// The timer and the display are shut down while the adgets still exist. The adgets belong to this
// object as raw pointers and are deleted only after hide().
MnuSysInfoDlgC::~MnuSysInfoDlgC()
{
    m_timer.release();
    hide();
    for (StringAdgC* field : m_fields)
        delete field;
    delete m_softkeys;
    delete m_memoryBar;
    delete m_timeField;
    delete m_dateField;
    delete m_serviceDateField;
    delete m_jobList;
}

// The job list and the softkey bar are the adgets the user operates, so both must be usable too;
// the display fields are not asked.
bool MnuSysInfoDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_jobList->isUsable();
}

// An id without a row answers the first row, so the reference is always valid but a wrong id would
// overwrite the TYPE text. Callers pass ids from SYSINFO_TEXT_ROWS only.
FixStringT& MnuSysInfoDlgC::row(std::int16_t adget)
{
    for (RowT& each : m_rows)
        if (each.adget == adget)
            return each.text;
    return m_rows.front().text;
}

// The job name lives outside m_rows and is therefore tested first. An unknown id answers a shared
// empty text, not the first row as row() does.
const FixStringT& MnuSysInfoDlgC::getText(std::int16_t adget) const
{
    if (adget == JOB_LIST)
        return m_jobName;
    for (const RowT& each : m_rows)
        if (each.adget == adget)
            return each.text;
    static const FixStringT none;
    return none;
}

// The index counts from 0, so SEQUENCE_PAGE 3 is the fourth page. Without a DialogWdgC, also when
// there is no widget, the answer is 0 and digits cannot advance the key sequence.
int MnuSysInfoDlgC::currentPage() const
{
    const auto* tree = dynamic_cast<const DialogWdgC*>(getWidget());
    return tree != nullptr ? tree->getCurrentPageIndex() : 0;
}

// Each of the first two words replaces the first '+' still in the text, searched anew in each
// round. With both properties, "A+B+" becomes "A", word 0, "B+" and then "A", word 0, "B", word 1;
// with 215 alone, word 1 takes the first '+'. If no '+' is left the word is dropped, while the
// third word is appended in any case.
void MnuSysInfoDlgC::composeType(const char* type, bool has207, bool has215, bool has12,
                                 const FixStringT (&words)[3], FixStringT& out)
{
    out.assignNarrow(type != nullptr ? type : "");
    const bool joins[2] = {has207, has215};
    for (int i = 0; i < 2; ++i)
    {
        if (!joins[i])
            continue;
        const char16_t* units = out.data();
        std::uint32_t plus = 0;
        while (plus < out.length() && units[plus] != u'+')
            ++plus;
        if (plus == out.length())
            continue;
        // The tail is copied before out is cut, or it would be lost. For "AB+CD" plus is 2, so
        // after gets 2 units from position 3, "CD", and out keeps "AB".
        FixStringT after(out);
        after.substring(plus + 1, out.length() - plus - 1);
        out.substring(0, plus);
        out.append(words[i]);
        out.append(after);
    }
    if (has12)
    {
        out.appendChar(' ');
        out.append(words[2]);
    }
}

void MnuSysInfoDlgC::temperatureText(short celsius, short unitStatus, FixStringT& out)
{
    // Octal 260 is the degree sign in Latin-1. The format rounds to whole degrees: 21 Celsius
    // gives 69.8 and shows as 70.
    if (unitStatus == 1)
        out.format("%01.0f \260F", celsius * 1.8 + 32.0);
    else
        out.format("%01.0f \260C", static_cast<double>(celsius));
}

void MnuSysInfoDlgC::firmwareTexts(FixStringT& version, FixStringT& build)
{
    FwVersionT firmware;
    if (devGetFwVersion(firmware) == 0)
    {
        // The second number is padded to two digits, so 3 and 5 show as "V 3.05". A failed read
        // clears both texts so that no older version stays on the screen.
        version.format("V %d.%02d", firmware.main, firmware.sub);
        build.format("%4d", firmware.build);
    }
    else
    {
        version.clear();
        build.clear();
    }
}

void MnuSysInfoDlgC::languageTexts(FixStringT& name, FixStringT* version)
{
    // Both texts are cleared first, so without a language manager they stay blank. The version is
    // optional and also stays blank when the language has no path or its file information cannot
    // be read; the name is shown all the same.
    name.clear();
    if (version != nullptr)
        version->clear();
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    if (languages == nullptr)
        return;
    const LanguageDescT& current = languages->getCurrent();
    name.assignNarrow(current.name);
    std::int16_t major = 0;
    std::int16_t minor = 0;
    if (version != nullptr && current.path[0] != '\0' &&
        readLanguageFileInfo(current.path, nullptr, nullptr, nullptr, nullptr, nullptr, &major, &minor))
        version->format("V %d.%02d", major, minor);
}

void MnuSysInfoDlgC::edmFirmwareText(FixStringT& out)
{
    double display = 0.0;
    double system = 0.0;
    if (devGetSysValue(SYSINFO_EDM_VERSION, VALUE_CURRENT, display, system) == 0)
        out.format("V %.02f", system);
    else
        out.clear();
}

void MnuSysInfoDlgC::readBatteryAndTemperature()
{
    short battery = 0;
    // Battery is blanked when its status cannot be read, so an outdated percentage never stays.
    if (devGetStatus(SYSINFO_BATTERY, battery) == 0)
        row(BATTERY).format("%d%%", battery);
    else
        row(BATTERY).clear();
    temperatureText(devGetStatusOr(SYSINFO_TEMPERATURE, 0), devGetStatusOr(SYSINFO_TEMPERATURE_UNIT, 0),
                    row(TEMPERATURE));
}

void MnuSysInfoDlgC::placeOnCurrentJob()
{
    char current[64] = {};
    devGetSysAscii(SYSINFO_CURRENT_JOB, current);
    if (!m_jobs.start(false))
        return;
    const int count = m_jobs.getCount();
    // The walk stops on the job whose name equals the current one. Without a match, count steps
    // with wrap-around lead back to the start: with 3 jobs from the first to the second, the third
    // and the first again.
    for (int i = 0; i < count; ++i)
    {
        const char* name = m_jobs.getJobName();
        if (name != nullptr && std::strcmp(name, current) == 0)
            return;
        m_jobs.next();
    }
}

void MnuSysInfoDlgC::showJob()
{
    const char* name = m_jobs.getJobName();
    m_jobName.format("%s", name != nullptr ? name : "");
    m_jobList->setItemText(0, &m_jobName);
    m_jobList->select(0);
    // No name means there is no job under the walk; the counts are set to 0 so that those of an
    // earlier job do not remain.
    if (name == nullptr)
    {
        for (std::int16_t adget : {STATIONS, FIXED_POINTS, RECORDS})
            row(adget).format("%01d", 0);
        return;
    }
    const int stations = shownCount(countJobItems(name, 1, 2));
    const int fixedPoints = shownCount(countJobItems(name, 2, 0));
    const int records = shownCount(countJobItems(name, 1, 0));
    row(STATIONS).format("%01d", stations);
    row(FIXED_POINTS).format("%01d", fixedPoints);
    row(RECORDS).format("%01d", records);
    // What the browser shows, for the runs that check it against the files.
    plat::debugOutput("QELM", "SYSINFO", "system information shows job %s: %d stations, %d fixed points, %d records",
                      name, stations, fixedPoints, records);
}

// With fewer than two jobs there is nowhere to step to, and the shown name and counts stay as they
// are.
void MnuSysInfoDlgC::stepJob(bool forward)
{
    // The count of the last start: counting again would run the walk's query
    // anew and lose its place.
    if (m_jobs.getCount() < 2)
        return;
    if (forward)
        m_jobs.next();
    else
        m_jobs.previous();
    showJob();
}

// Needs the job walk started beforehand, as showJob reads the name from m_jobs. The busy state
// lasts until the method returns, since the guard is a local object.
void MnuSysInfoDlgC::fill()
{
    BusyStateGuardC busy;
    char text[128] = {};
    devGetSysAscii(SYSINFO_TYPE_TEXT, text);
    FixStringT words[3];
    for (int i = 0; i < 3; ++i)
        words[i].loadText(EDITION_WORDS[i]);
    composeType(text, sysInfoHas(SYSINFO_PROPERTY_EDITION_1), sysInfoHas(SYSINFO_PROPERTY_EDITION_2),
                sysInfoHas(SYSINFO_PROPERTY_EDITION_3), words, row(TYPE));
    row(SERIAL).format("%d", static_cast<int>(devGetSysValueOr(SYSINFO_SERIAL_VALUE, 0.0)));
    // The buffer is shared by several reads whose results are not tested; clearing it keeps the
    // type text from showing up as the equipment text if a read writes nothing.
    std::memset(text, 0, sizeof text);
    devGetSysAscii(SYSINFO_EQUIPMENT_TEXT, text);
    row(EQUIPMENT).assignNarrow(text);
    m_serviceDate = MnuServDateDlgC::shownServiceDate(devGetStatusOr(MnuServDateDlgC::REMINDER_STATUS, 0));
    row(BOARD).loadText(BOARD_TEXT);
    firmwareTexts(row(FIRMWARE), row(BUILD));
    languageTexts(row(LANGUAGE), &row(LANGUAGE_VERSION));
    edmFirmwareText(row(EDM_FIRMWARE));
    // Counting uses an iterator of its own, so m_jobs keeps its place in the walk.
    FSJobIteratorC counter;
    row(JOB_COUNT).format("%01d", shownCount(counter.count()));
    // Set to 0 first, so the bar is empty when there is no storage or it could not be opened.
    m_memoryUse = 0.0F;
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage != nullptr && !storage->isOpenFailed())
        m_memoryUse = storage->getDatabase().getUsageRatio();
    unsigned long count = 0;
    std::memset(text, 0, sizeof text);
    devGetLastAbnormalShutdownTime(count, text);
    row(SHUTDOWN_NUMBER).format("%d", static_cast<int>(count));
    row(SHUTDOWN_TEXT).assignNarrow(text);
    showJob();
    readBatteryAndTemperature();
    makeCurrentTimeStamp(m_clock);
}

// The tick count restarts because fill takes a fresh battery and temperature reading here. The
// initial page and the current job are chosen on the first activation only, so setInitialPage has
// no effect later and a return to the dialog does not force the page back.
void MnuSysInfoDlgC::activate()
{
    UserDialogAdgC::activate();
    m_ticks = 0;
    m_timer.start(TICK_MS);
    m_jobs.start(false);
    if (m_firstActivation)
    {
        if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
            tree->selectPage(m_initialPage);
        placeOnCurrentJob();
        m_firstActivation = false;
    }
    fill();
}

void MnuSysInfoDlgC::deactivate()
{
    // Stopped before the base deactivates, so no new ticks are raised for an inactive dialog;
    // activate starts the timer again.
    m_timer.release();
    UserDialogAdgC::deactivate();
}

void MnuSysInfoDlgC::tick()
{
    makeCurrentTimeStamp(m_clock);
    // Ticks 1 to 10 renew the clock only. The eleventh makes the count 11, which is above 10, so
    // it goes back to 0 and the readings are taken.
    if (++m_ticks > TICKS_PER_READING - 1)
    {
        m_ticks = 0;
        readBatteryAndTemperature();
    }
}

CommandC* MnuSysInfoDlgC::endCommand() const
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

CommandC* MnuSysInfoDlgC::startCommand(ApplicationC* application) const
{
    auto* start = new ApplCmdC();
    start->setOperation(application, APPL_OP_START);
    return start;
}

// Without a cache only the ESU data go back to their defaults. The caller has already asked the
// user.
void MnuSysInfoDlgC::resetAll()
{
    BusyStateGuardC busy;
    if (m_cache != nullptr)
    {
        m_cache->resetGroup(0);
        m_cache->resetCommunication();
    }
    m_esu.resetToDefaults();
}

// Keys that lead elsewhere put a new command into command. Reset and format run their boxes right
// here and leave it untouched, so filterCommand turns the null into a NopCmdC.
void MnuSysInfoDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case KEY_SOFTWARE:
        command = startCommand(new MenuSwInfoApplC());
        break;
    case KEY_CLOSE:
        command = endCommand();
        break;
    case KEY_RESET_ALL:
    {
        MnuResetAllDlgC ask;
        if (ask.run() == 1)
            resetAll();
        break;
    }
    case KEY_FORMAT:
    {
        MnuFormIntConfDlgC ask;
        if (ask.run() != 1)
            break;
        // The inner scope ends the busy state before the failure box waits for the user.
        short result = 0;
        {
            BusyStateGuardC busy;
            result = devFormatFlashFileSystem();
        }
        if (result != 0)
        {
            MnuFormIntFailDlgC failed;
            failed.run();
        }
        break;
    }
    case KEY_HARDWARE:
        command = startCommand(new MnuHwOptionsApplC());
        break;
    case KEY_SETTINGS:
        command = startCommand(new MenuSettingsCommonApplC(SYSINFO_COMMON_SETTINGS_PAGE));
        break;
    case KEY_SERVICE_DATE:
    {
        auto* open = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
        open->setOperation(new MnuServDateDlgC(), DLG_OP_OPEN);
        command = open;
        break;
    }
    default:
        break;
    }
}

void MnuSysInfoDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The value is read before the command is deleted. A tap on the job list carries JOB_LIST,
    // which matches nothing below and so ends as a NopCmdC.
    const auto value = static_cast<std::int16_t>(command->getValue());
    delete command;
    command = nullptr;
    if (value == SOFTKEYS)
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
    if (command == nullptr)
        command = new NopCmdC();
}

// Step 1 means 0 was pressed, step 2 that 1 followed. The keys 0, 0, 1 give steps 1, 1, 2, while
// 0, 1, 1 fall back to 0. Digits on another page leave the step alone; other keys clear it, apart
// from the first softkey.
void MnuSysInfoDlgC::onSequenceKey(std::int32_t code, CommandC*& command)
{
    const bool onPage = currentPage() == SEQUENCE_PAGE;
    if (code == KEY_0)
    {
        if (onPage)
            m_sequenceStep = 1;
    }
    else if (code == KEY_0 + 1)
    {
        if (onPage)
            m_sequenceStep = m_sequenceStep == 1 ? 2 : 0;
    }
    else if (code == KEY_SOFT1)
    {
        // The sequence's end was taken before the softkeys had the key; the
        // step stays otherwise.
        if (m_sequenceStep != 2)
            return;
        m_sequenceStep = 0;
        delete command;
        auto* open = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
        open->setOperation(new MnuCleanInfoC(), DLG_OP_OPEN);
        command = open;
    }
    else
        m_sequenceStep = 0;
}

void MnuSysInfoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (const TimerEvtC* timer = TimerEvtC::fromEvent(event))
    {
        // Events of other timers, or of this one after its release, fall through to the base.
        if (m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
        {
            tick();
            if (command == nullptr)
                command = new NopCmdC();
            return;
        }
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT) &&
        m_jobList->isWidgetFocused())
    {
        stepJob(key->getKeyCode() == KEY_RIGHT);
        // This path returns before onSequenceKey, so the arrow has to break the sequence here.
        m_sequenceStep = 0;
        command = new NopCmdC();
        return;
    }
    // The first softkey key ending the hidden sequence opens the reset in
    // place of the softkey, whose action never runs.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_SOFT1 && m_sequenceStep == 2)
    {
        onSequenceKey(KEY_SOFT1, command);
        return;
    }
    // The base goes first so that the adgets can use the key. Escape ends the application only if
    // they made no command of it, while digits count for the sequence even if they did.
    UserDialogAdgC::handleEvent(event, command);
    if (key == nullptr)
        return;
    if (key->getKeyCode() == KEY_SOFT1)
        return; // the step stays
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        m_sequenceStep = 0;
        command = endCommand();
        return;
    }
    onSequenceKey(key->getKeyCode(), command);
}
