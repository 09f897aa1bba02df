/*
 * Keeps two copies of the settings: a working copy that is edited and a snapshot of the last load.
 * load reads the device statuses, adjusts some values to the instrument and then takes the
 * snapshot; hasChanges compares the two, and apply writes the working copy back if they differ.
 * apply leaves the snapshot as it was, so stored values count as changes until the next load. Some
 * methods write single statuses at once, and the revert methods take the old values from the
 * snapshot.
 */
#include "app/services/SettingsCacheC.h"

#include <cstring>
#include <new>

#include "app/framework/DevFacade.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/StatusSettingsC.h"

SettingsCacheC* SettingsCacheC::s_instance = nullptr;

namespace
{
// Rows are found by position, with the FieldT value as index, so a new field needs its row at the
// same place in the table. A row left out at the end would read as status 0 with default 0.
struct CacheFieldT
{
    unsigned short status;
    short fallback;
};

// Status and default at creation of each field, in the order of FieldT.
constexpr CacheFieldT CACHE_FIELDS[SettingsCacheC::FIELD_COUNT] = {
    {204, 2}, {229, 5}, {205, 0}, {308, 0}, {32, 50},  {76, 0},  {95, 0},   {30, 0},  {34, 0},   {37, 0},  {33, 100},
    {29, 0},  {120, 0}, {137, 1}, {135, 2}, {106, 0},  {138, 0}, {323, 0},  {40, 0},  {41, 0},   {51, 3},  {42, 0},
    {43, 0},  {171, 0}, {206, 0}, {50, 4},  {55, 1},   {72, 3},  {74, 0},   {127, 0}, {70, 5},   {71, 0},  {73, 0},
    {75, 0},  {324, 0}, {28, 1},  {344, 0}, {345, 1},  {38, 0},  {158, 1},  {224, 0},
};

using F = SettingsCacheC::FieldT;

// The order the pools are read in.
constexpr F CACHE_READ_ORDER[] = {
    F::USER_KEY_1,  F::USER_KEY_2,       F::STATUS_205,    F::STATUS_308,    F::BRIGHTNESS,       F::HZ_DIRECTION,
    F::RECORD_TO_SERIAL, F::STATUS_95,   F::BEEP,          F::STATUS_34,     F::STATUS_33,        F::STATUS_37,
    F::STATUS_29,   F::STATUS_120,       F::GSI_FORMAT,    F::STATUS_135,    F::STATUS_106,       F::CODE_RECORD_ORDER,
    F::STATUS_323,  F::ANGLE_UNIT,       F::DISTANCE_UNIT, F::DISTANCE_DECIMALS, F::TEMPERATURE_UNIT, F::PRESSURE_UNIT,
    F::STATUS_206,  F::ANGLE_DECIMALS,   F::ANGLE_STEP,    F::BAUD_RATE,     F::WORD_FORMAT,      F::STATUS_73,
    F::STATUS_75,   F::INTERFACE,        F::BLUETOOTH_ON,  F::WIFI_ON,       F::STATUS_324,       F::STATUS_224,
    F::TOUCH_ON,    F::SCREEN_SAVER,     F::STATUS_345,    F::STATUS_38,     F::STATUS_158,
};
// This compares lengths only: a field listed twice in place of another would pass, so a new entry
// needs a look at the whole list.
static_assert(sizeof CACHE_READ_ORDER / sizeof CACHE_READ_ORDER[0] == SettingsCacheC::FIELD_COUNT,
              "every field is read");

// The order the pools are written in, up to the serial line settings.
constexpr F CACHE_WRITE_ORDER[] = {
    F::USER_KEY_1,   F::USER_KEY_2,   F::STATUS_205,        F::STATUS_308,       F::HZ_DIRECTION,  F::RECORD_TO_SERIAL,
    F::STATUS_95,    F::BEEP,         F::STATUS_34,         F::STATUS_120,       F::GSI_FORMAT,    F::STATUS_135,
    F::STATUS_106,   F::CODE_RECORD_ORDER, F::STATUS_323,   F::ANGLE_UNIT,       F::DISTANCE_UNIT, F::DISTANCE_DECIMALS,
    F::TEMPERATURE_UNIT, F::PRESSURE_UNIT, F::STATUS_206,   F::ANGLE_DECIMALS,   F::ANGLE_STEP,    F::BRIGHTNESS,
};

// The STATUS_33 field is written here as well as to its own status; load does not read this one.
constexpr unsigned short CACHE_STATUS_33_COPY = 209;
constexpr unsigned short CACHE_VALUE_597 = 597;
constexpr short CACHE_BRIGHTNESS_FLOOR = 20;
constexpr short CACHE_TOUCH_QUICK_FUNCTION = 17;

template <std::size_t N>
void settingsCacheCopyText(char (&to)[N], const char* text)
{
    // Clearing comes first, so the source must not point into the same buffer.
    std::memset(to, 0, sizeof to);
    if (text == nullptr)
        return;
    std::size_t length = 0;
    // Stops one short of the size: an 18-byte buffer takes at most 17 characters, and the zeros
    // set above end the text.
    while (length + 1 < sizeof to && text[length] != 0)
        ++length;
    std::memcpy(to, text, length);
}
} // namespace

SettingsCacheC::SettingsCacheC()
    : m_fields(), m_loaded(), m_wordFormatStash(0), m_wordFormatGroup(0), m_wordFormatGroupStash(0),
      m_hasValue597(false), m_hasTouchScreen(false), m_discarded(false), m_language(), m_languages(),
      m_languageAtStart(false), m_status300(1), m_status301(0), m_text405(), m_status309(0), m_status303(1),
      m_status310Off(true), m_lastFolder(), m_startFlags(), m_rememberedSearchText(), m_rememberedSearchJob(),
      m_searchKind(0), m_tilt(), m_stashValid(false), m_languageEditable(false)
{
    // Both copies start from the same defaults, so the fields of a new object show no difference
    // before the first load.
    for (int field = 0; field < FIELD_COUNT; ++field)
        m_fields[field] = m_loaded.fields[field] = CACHE_FIELDS[field].fallback;
    m_text405.assignNarrow("0");
    m_loaded.text405.assignNarrow("0");
}

SettingsCacheC* SettingsCacheC::instance()
{
    // A failed allocation gives null instead of an exception, so callers must check the result;
    // the next call tries again.
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) SettingsCacheC();
    return s_instance;
}

void SettingsCacheC::destroyInstance()
{
    delete s_instance;
    // Clearing the pointer lets a later instance() build a new object with defaults. Pointers
    // obtained earlier are dead after this.
    s_instance = nullptr;
}

unsigned short SettingsCacheC::statusOf(FieldT field)
{
    return CACHE_FIELDS[field].status;
}

short SettingsCacheC::defaultOf(FieldT field)
{
    return CACHE_FIELDS[field].fallback;
}

void SettingsCacheC::load()
{
    // A load begins a new round of editing: until this is cleared, hasChanges answers false and
    // apply writes nothing.
    m_discarded = false;
    m_hasTouchScreen = devHasTouchScreen();
    for (FieldT field : CACHE_READ_ORDER)
    {
        short value = 0;
        // A failed read keeps what the field held.
        if (devGetStatus(CACHE_FIELDS[field].status, value) == 0)
            m_fields[field] = value;
    }
    m_tilt.read();
    // Codes 0 and 1 become 3 and 4 in the working copy. As the snapshot is taken later, this
    // conversion does not count as an operator's change.
    if (m_fields[DISTANCE_DECIMALS] == 0)
        m_fields[DISTANCE_DECIMALS] = 3;
    else if (m_fields[DISTANCE_DECIMALS] == 1)
        m_fields[DISTANCE_DECIMALS] = 4;
    double display = 0.0;
    double system = 0.0;
    // Only the success of the read matters; the value itself is dropped. Once true, the flag stays
    // true through later loads.
    if (devGetSysValue(CACHE_VALUE_597, VALUE_CURRENT, display, system) == 0)
        m_hasValue597 = true;
    // setLanguageEditable(true) must come before load for the languages to be read here.
    if (m_languageEditable)
        readLanguages(true);

    StatusSettingsC& settings = StatusSettingsC::getInstance();
    short value = 0;
    if (settings.getStatus300(value) == 0)
        m_status300 = value;
    if (settings.getStatus301(value) == 0)
        m_status301 = value;
    char text[SEARCH_TEXT_SIZE] = {};
    settings.getText405(text);
    m_text405.format("%s", text);
    int first = 0;
    int second = 0;
    // The two values come from one call and are taken over together or not at all.
    if (settings.getStatus309And303(first, second) == 0)
    {
        m_status309 = first;
        m_status303 = second;
    }
    m_status310Off = settings.isStatus310Off();

    if (m_fields[TOUCH_ON] == 1 && !m_hasTouchScreen)
        m_fields[TOUCH_ON] = 0;
    // Without a touch screen, a user key set to function 17 falls back to its default: 2 for
    // USER_KEY_1, 5 for USER_KEY_2.
    if (!m_hasTouchScreen)
    {
        if (m_fields[USER_KEY_1] == CACHE_TOUCH_QUICK_FUNCTION)
            m_fields[USER_KEY_1] = CACHE_FIELDS[USER_KEY_1].fallback;
        if (m_fields[USER_KEY_2] == CACHE_TOUCH_QUICK_FUNCTION)
            m_fields[USER_KEY_2] = CACHE_FIELDS[USER_KEY_2].fallback;
    }
    // A colour display too dark to read is brightened at once; the fields
    // keep what was read, so storing writes the floor only when asked.
    if (devHasColourDisplay() && m_fields[BRIGHTNESS] < CACHE_BRIGHTNESS_FLOOR)
    {
        // With brightness 10 read, statuses 33, 37 and 32 are set to 20, but of the fields only
        // STATUS_33 changes to 20.
        m_fields[STATUS_33] = CACHE_BRIGHTNESS_FLOOR;
        devSetStatus(CACHE_FIELDS[STATUS_33].status, CACHE_BRIGHTNESS_FLOOR);
        devSetStatus(CACHE_FIELDS[STATUS_37].status, CACHE_BRIGHTNESS_FLOOR);
        devSetStatus(CACHE_FIELDS[BRIGHTNESS].status, CACHE_BRIGHTNESS_FLOOR);
    }

    // The snapshot comes after all the corrections above, so they alone never make hasChanges
    // true. The tilt values are not copied, because m_tilt answers for its own changes.
    std::memcpy(m_loaded.fields, m_fields, sizeof m_fields);
    m_loaded.language = m_language;
    m_loaded.languageAtStart = m_languageAtStart;
    m_loaded.status300 = m_status300;
    m_loaded.status301 = m_status301;
    m_loaded.text405.assign(m_text405);
    m_loaded.status309 = m_status309;
    m_loaded.status303 = m_status303;
    m_loaded.status310Off = m_status310Off;
}

// Replaces the language in the working copy with the selected one, so a choice made but not yet
// applied is lost. If no selection can be read, the old one stays.
void SettingsCacheC::readLanguages(bool withStartChoice)
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    if (languages == nullptr)
        return;
    languages->getLanguageList(m_languages, true);
    LanguageDescT selected;
    if (languages->getSelectedLanguage(selected))
        m_language = selected;
    // A deletion renumbers the list: the language loaded keeps its place in
    // the comparison under its new id.
    if (std::strcmp(m_loaded.language.path, m_language.path) == 0)
        m_loaded.language.id = m_language.id;
    // With a single language there is nothing to choose, so the start choice reads as off even if
    // status 302 is on.
    if (withStartChoice)
        m_languageAtStart = StatusSettingsC::getInstance().isStatus302On() && m_languages.size() > 1;
}

void SettingsCacheC::reloadLanguageList(bool withStartChoice)
{
    readLanguages(withStartChoice);
}

bool SettingsCacheC::hasChanges() const
{
    if (m_discarded)
        return false;
    // STATUS_33 is left out, so a difference in it alone does not cause a write; apply still
    // writes it along with other changes.
    for (int field = 0; field < FIELD_COUNT; ++field)
        if (field != STATUS_33 && m_fields[field] != m_loaded.fields[field])
            return true;
    // Statuses 309 and 303 are compared as 16 bits because apply stores them as short: 65537 and 1
    // count as equal.
    return m_language.id != m_loaded.language.id || m_languageAtStart != m_loaded.languageAtStart ||
           m_status300 != m_loaded.status300 || m_status301 != m_loaded.status301 ||
           m_text405.differs(m_loaded.text405) ||
           static_cast<std::int16_t>(m_status309) != static_cast<std::int16_t>(m_loaded.status309) ||
           static_cast<std::int16_t>(m_status303) != static_cast<std::int16_t>(m_loaded.status303) ||
           m_status310Off != m_loaded.status310Off || m_tilt.isChanged() != 0;
}

// The status number is passed separately so that one field can go to a second status, as STATUS_33
// does to 209.
void SettingsCacheC::writeField(FieldT field, unsigned short id)
{
    devSetStatus(id, m_fields[field]);
}

void SettingsCacheC::apply()
{
    // Also the way out after a discard, since hasChanges is then false. Past this point the whole
    // working copy is written, not just the fields that differ.
    if (!hasChanges())
        return;
    // Repeats the check of load, because set() may have turned touch on since then.
    if (m_fields[TOUCH_ON] == 1 && !m_hasTouchScreen)
        m_fields[TOUCH_ON] = 0;
    for (FieldT field : CACHE_WRITE_ORDER)
        writeField(field, CACHE_FIELDS[field].status);
    writeField(STATUS_33, CACHE_STATUS_33_COPY);
    for (FieldT field : {STATUS_33, STATUS_37, STATUS_29, STATUS_324, TOUCH_ON, SCREEN_SAVER, STATUS_345, STATUS_224,
                         STATUS_38, STATUS_158, BAUD_RATE})
        writeField(field, CACHE_FIELDS[field].status);
    // Word formats go with baud rates 1 and 2 only as the device sets them.
    if (!isRate1Or2(-1))
        writeField(WORD_FORMAT, CACHE_FIELDS[WORD_FORMAT].status);
    for (FieldT field : {STATUS_73, STATUS_75, INTERFACE, BLUETOOTH_ON, WIFI_ON})
        writeField(field, CACHE_FIELDS[field].status);
    m_tilt.apply();

    // Status 302 and the language are left alone unless the languages were editable. The language
    // is selected first and then loaded, and only when its id differs from the snapshot.
    if (m_languageEditable)
    {
        StatusSettingsC::getInstance().setStatus302(m_languageAtStart);
        LanguageManagerC* languages = LanguageManagerC::getInstance();
        if (languages != nullptr && m_language.id != m_loaded.language.id)
        {
            languages->setCurrentLanguage(m_language);
            languages->loadSelectedLanguage();
        }
    }
    StatusSettingsC& settings = StatusSettingsC::getInstance();
    settings.setStatus300(static_cast<short>(m_status300));
    settings.setStatus301(static_cast<short>(m_status301));
    // Leaves four bytes for each character plus the terminator. If the conversion fails, an empty
    // text is stored.
    char text[FixStringT::MAX_LENGTH * 4 + 1] = {};
    if (!m_text405.toNarrow(text, sizeof text))
        text[0] = '\0';
    settings.setText405(text);
    settings.setStatus309And303(static_cast<short>(m_status309), static_cast<short>(m_status303));
    settings.setStatus310Inverted(m_status310Off);
}

// Sets the working copy and leaves most of the writing to apply; groups 7 and 8 also write some
// statuses at once. The values are given here and can differ from the creation defaults:
// brightness is 100 here and 50 in CACHE_FIELDS.
void SettingsCacheC::resetFields(int group)
{
    switch (group)
    {
    case 0:
        // Runs the other groups through this same method, then sets the values that belong to none
        // of them.
        for (int each : {7, 8, 2, 3, 5, 6, 1})
            resetFields(each);
        m_fields[STATUS_224] = 0;
        m_languageAtStart = false;
        m_text405.assignNarrow("0");
        m_fields[STATUS_106] = 0;
        break;
    case 1:
        m_fields[USER_KEY_2] = 5;
        m_fields[STATUS_205] = 0;
        m_fields[STATUS_308] = 0;
        m_fields[USER_KEY_1] = 2;
        m_fields[STATUS_120] = 0;
        m_tilt.setDefaults();
        break;
    case 2:
        m_fields[STATUS_206] = 0;
        m_fields[STATUS_324] = 0;
        m_fields[HZ_DIRECTION] = 0;
        break;
    case 3:
    {
        bool gonInstrument = false;
        // One property is enough: the search stops at the first one found and the angle unit
        // becomes 0, otherwise 2.
        for (int property : {211, 212, 222, 214, 213, 219})
            if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(property)))
            {
                gonInstrument = true;
                break;
            }
        m_fields[ANGLE_UNIT] = gonInstrument ? 0 : 2;
        m_fields[ANGLE_DECIMALS] = 4;
        m_fields[ANGLE_STEP] = 1;
        m_status300 = 1;
        m_fields[DISTANCE_DECIMALS] = 3;
        m_fields[DISTANCE_UNIT] = 0;
        m_fields[TEMPERATURE_UNIT] = 0;
        m_fields[PRESSURE_UNIT] = 0;
        break;
    }
    case 5:
        m_status309 = 0;
        m_status303 = 1;
        m_status310Off = true;
        m_fields[CODE_RECORD_ORDER] = 0;
        m_fields[STATUS_323] = 0;
        m_status301 = 0;
        break;
    case 6:
        m_fields[RECORD_TO_SERIAL] = 0;
        m_fields[GSI_FORMAT] = 1;
        m_fields[STATUS_135] = 2;
        break;
    case 7:
        // The screen's own settings show at once.
        m_fields[BRIGHTNESS] = 100;
        devSetStatus(CACHE_FIELDS[BRIGHTNESS].status, 100);
        // STATUS_33 itself is not reset; its present value is sent to 209.
        devSetStatus(CACHE_STATUS_33_COPY, m_fields[STATUS_33]);
        m_fields[STATUS_37] = 0;
        m_fields[STATUS_29] = 0;
        m_fields[SCREEN_SAVER] = 0;
        for (FieldT field : {STATUS_37, STATUS_29, SCREEN_SAVER})
            writeField(field, CACHE_FIELDS[field].status);
        // Follows the hardware, so apply has nothing to correct here.
        m_fields[TOUCH_ON] = m_hasTouchScreen ? 1 : 0;
        writeField(TOUCH_ON, CACHE_FIELDS[TOUCH_ON].status);
        m_fields[STATUS_95] = 0;
        break;
    case 8:
        m_fields[STATUS_34] = 0;
        m_fields[BEEP] = 1;
        writeField(BEEP, CACHE_FIELDS[BEEP].status);
        m_fields[STATUS_345] = 1;
        writeField(STATUS_345, CACHE_FIELDS[STATUS_345].status);
        break;
    // A group without a case, such as 4, changes no field, but resetGroup still calls apply, which
    // stores edits already pending.
    default:
        break;
    }
}

int SettingsCacheC::resetGroup(int group)
{
    if (group == -1)
        return 0;
    // Fields first, then apply: if the new values equal the snapshot and nothing else differs,
    // apply writes nothing.
    resetFields(group);
    apply();
    return 0;
}

void SettingsCacheC::resetCommunication()
{
    // Rate 10 is neither 1 nor 2, so apply also writes the word format. STATUS_75 and WIFI_ON keep
    // their values, and other pending edits are stored in the same pass.
    m_fields[BAUD_RATE] = 10;
    m_fields[WORD_FORMAT] = 0;
    m_fields[BLUETOOTH_ON] = 0;
    m_fields[INTERFACE] = 1;
    m_fields[STATUS_73] = 1;
    apply();
}

void SettingsCacheC::writeBeep()
{
    // Sends the edited value at once but leaves the snapshot, so hasChanges still reports the
    // difference.
    writeField(BEEP, CACHE_FIELDS[BEEP].status);
}

void SettingsCacheC::writeStatus29()
{
    writeField(STATUS_29, CACHE_FIELDS[STATUS_29].status);
}

void SettingsCacheC::revertImmediateSettings()
{
    // Puts both the field and the device status back, so these three no longer count as changes.
    for (FieldT field : {STATUS_29, STATUS_224, TOUCH_ON})
    {
        m_fields[field] = m_loaded.fields[field];
        writeField(field, CACHE_FIELDS[field].status);
    }
}

void SettingsCacheC::restoreSerialStatus()
{
    // Only the device goes back to the loaded values; the fields keep the edits, and a later apply
    // can still write them.
    devSetStatus(CACHE_FIELDS[BAUD_RATE].status, m_loaded.fields[BAUD_RATE]);
    devSetStatus(CACHE_FIELDS[WORD_FORMAT].status, m_loaded.fields[WORD_FORMAT]);
}

void SettingsCacheC::stashWordFormat()
{
    // There is one stash: a second call before unstashWordFormat overwrites the first. The group
    // is saved with the format so the two stay a pair.
    m_wordFormatStash = m_fields[WORD_FORMAT];
    m_wordFormatGroupStash = m_wordFormatGroup;
    m_stashValid = true;
}

void SettingsCacheC::unstashWordFormat()
{
    // A stash is used once; without one, the current format and group stay untouched.
    if (!m_stashValid)
        return;
    m_fields[WORD_FORMAT] = m_wordFormatStash;
    m_wordFormatGroup = m_wordFormatGroupStash;
    m_stashValid = false;
}

bool SettingsCacheC::isRate1Or2(int code) const
{
    // -1 stands for the cached rate, so with BAUD_RATE at 2 the answer is true; a code of 10 gives
    // false.
    const int rate = code == -1 ? m_fields[BAUD_RATE] : code;
    return rate == 1 || rate == 2;
}

void SettingsCacheC::setLastFolder(const char16_t* folder)
{
    // The old folder is erased before copying, so passing the pointer from getLastFolder() would
    // leave it empty. Null just clears it.
    std::memset(m_lastFolder, 0, sizeof m_lastFolder);
    if (folder == nullptr)
        return;
    // Copies at most 255 characters; the cleared last element ends the text.
    for (int i = 0; i + 1 < FOLDER_SIZE && folder[i] != 0; ++i)
        m_lastFolder[i] = folder[i];
}

void SettingsCacheC::clearRememberedPointId()
{
    // The remembered job is kept; clearRememberedSearchJob empties that.
    std::memset(m_rememberedSearchText, 0, sizeof m_rememberedSearchText);
}

void SettingsCacheC::setRememberedSearchText(const char* text)
{
    settingsCacheCopyText(m_rememberedSearchText, text);
}

void SettingsCacheC::setRememberedSearchJob(const char* name)
{
    settingsCacheCopyText(m_rememberedSearchJob, name);
}
