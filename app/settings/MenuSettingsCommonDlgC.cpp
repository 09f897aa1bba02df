/*
 * Edits the common settings through a cache: table rows tie each choice list to a cache field or a
 * special accessor, and refresh() copies the cache into the lists. A choice comes back as a
 * command through filterCommand() to onChoice(), which changes the cache and refreshes again. Left
 * and right keys are caught earlier, in handleEvent(), for the fields that step in place. Values
 * wait in the cache until store() applies them, except for some that reach the instrument at once;
 * for these the dialog notes three statuses at construction, and onEscape() puts them back.
 */
#include "app/settings/MenuSettingsCommonDlgC.h"

#include <iterator>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/ScreenSaverCtrlC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/menus/MnuCf1DlgC.h"
#include "app/menus/MnuResetValueDlgC.h"
#include "app/menus/MnuT2DlgC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IndividualMsgBoxC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"
#include "app/services/SettingsCacheC.h"

namespace
{
using CacheF = SettingsCacheC::FieldT;

// Items whose value is not a plain cache field.
enum SettingsSpecialT : int
{
    SPECIAL_NONE = -1,
    // From here the values run from 100 to 107 and share the row's field number with the cache
    // fields. The switches in itemValue() and setItemValue() test them first, so a cache field
    // with one of these numbers would be taken for a special item.
    SPECIAL_TILT_MODE = 100, // the tilt correction of statuses 173 and 178
    SPECIAL_TILT_SWITCH,     // the compensator switch of status 179
    SPECIAL_300,
    SPECIAL_301,
    SPECIAL_LANGUAGE_AT_START,
    SPECIAL_309,
    SPECIAL_303,
    SPECIAL_310_OFF,
};

// The width of the two arrays in a row; the user keys fill all 16 places, so one more choice for
// them needs a larger number here.
constexpr int SETTINGS_MAX_CHOICES = 16;
constexpr std::uint8_t SETTINGS_AT_ONCE = 1;
constexpr std::uint8_t SETTINGS_LITERAL = 2; // "3" and "4" of the distance decimals

// texts[i] and values[i] belong together, and only the first count places are used. With hasOther
// set, a stored value that no choice has is overwritten by other when the dialog refreshes. fixed
// and fixedToo are statuses of which either one blocks a change, with 0 for none.
struct ChoiceRowT
{
    std::int16_t item;
    int field;
    int count;
    TEXT_ID texts[SETTINGS_MAX_CHOICES];
    short values[SETTINGS_MAX_CHOICES];
    bool hasOther;
    short other;
    unsigned short fixed;
    unsigned short fixedToo;
    std::uint8_t flags;
};

// The choice items: texts and the values they store, what an unknown
// stored value becomes, and the statuses whose fixing blocks the item.
const ChoiceRowT SETTINGS_ROWS[] = {
    {1192, CacheF::STATUS_205, 1, {71}, {0}, true, 0, 205, 0, 0},
    {1193, CacheF::STATUS_308, 1, {71}, {0}, true, 0, 308, 0, 0},
    {1194, CacheF::USER_KEY_1, 16,
     {130, 131, 132, 133, 266, 272, 136, 138, 137, 268, 140, 141, 258, 144, 147, 148},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 18}, true, 2, 204, 0, 0},
    {1195, CacheF::USER_KEY_2, 16,
     {130, 131, 132, 133, 266, 272, 136, 138, 137, 268, 140, 141, 258, 144, 147, 148},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 18}, true, 5, 229, 0, 0},
    {1196, SPECIAL_TILT_MODE, 3, {71, 21206, 21205}, {0, 1, 2}, true, 2, 0, 0, 0},
    {1197, SPECIAL_TILT_SWITCH, 2, {71, 70}, {0, 1}, true, 1, 0, 0, 0},
    {1199, CacheF::STATUS_29, 2, {71, 70}, {0, 1}, true, 0, 0, 0, SETTINGS_AT_ONCE},
    {1201, CacheF::STATUS_34, 2, {71, 70}, {0, 1}, true, 0, 34, 0, 0},
    {1202, CacheF::BEEP, 3, {71, 1403, 1404}, {0, 1, 2}, true, 1, 30, 0, SETTINGS_AT_ONCE},
    {1203, CacheF::STATUS_206, 3, {1400, 1401, 1402}, {0, 1, 2}, true, 0, 206, 0, 0},
    {1204, CacheF::HZ_DIRECTION, 2, {1405, 1406}, {1, 0}, true, 1, 171, 0, 0},
    {1205, CacheF::STATUS_120, 2, {1435, 1436}, {0, 1}, true, 0, 120, 0, 0},
    {1207, CacheF::ANGLE_UNIT, 4, {1420, 1421, 1422, 1423}, {2, 0, 1, 3}, true, 0, 40, 0, 0},
    {1208, CacheF::DISTANCE_UNIT, 4, {1424, 1425, 1426, 1427}, {0, 1, 2, 7}, true, 0, 41, 0, 0},
    {1209, CacheF::TEMPERATURE_UNIT, 2, {1429, 1430}, {0, 1}, true, 0, 42, 0, 0},
    {1210, CacheF::PRESSURE_UNIT, 4, {1431, 1432, 1433, 1434}, {0, 2, 1, 4}, true, 0, 43, 0, 0},
    {1211, SPECIAL_300, 0, {}, {}, false, 0, 300, 0, 0},
    {1212, CacheF::STATUS_95, 2, {1417, 1418}, {0, 1}, true, 0, 95, 0, 0},
    {1213, CacheF::RECORD_TO_SERIAL, 2, {1411, 1410}, {0, 1}, true, 0, 76, 0, 0},
    {1214, CacheF::GSI_FORMAT, 2, {1412, 1413}, {0, 1}, true, 0, 137, 0, 0},
    {1215, CacheF::STATUS_135, 3, {1414, 1415, 1416}, {0, 1, 2}, true, 0, 135, 0, 0},
    {1216, CacheF::CODE_RECORD_ORDER, 2, {1437, 1438}, {0, 1}, true, 0, 138, 0, 0},
    {1217, CacheF::STATUS_323, 0, {}, {}, true, 0, 323, 0, 0},
    {1218, SPECIAL_301, 1, {71}, {0}, false, 0, 301, 0, 0},
    {1220, CacheF::STATUS_106, 2, {71, 70}, {0, 1}, true, 0, 106, 0, 0},
    {1222, SPECIAL_LANGUAGE_AT_START, 2, {70, 71}, {1, 0}, false, 0, 300, 0, 0},
    {1223, SPECIAL_309, 2, {1447, 1448}, {0, 1}, false, 0, 303, 309, 0},
    {1224, SPECIAL_303, 2, {1449, 1450}, {1, 0}, false, 0, 303, 309, 0},
    {1225, SPECIAL_310_OFF, 2, {225, 224}, {0, 1}, false, 0, 310, 0, 0},
    {1226, CacheF::DISTANCE_DECIMALS, 2, {-1, -1}, {3, 4}, true, 3, 51, 0, SETTINGS_LITERAL},
    {1227, CacheF::STATUS_324, 0, {}, {}, false, 0, 0, 0, 0},
    {1230, CacheF::STATUS_224, 3, {1439, 1440, 1441}, {0, 1, 2}, true, 0, 224, 0, SETTINGS_AT_ONCE},
    {1231, CacheF::TOUCH_ON, 2, {71, 70}, {0, 1}, true, 0, 0, 0, SETTINGS_AT_ONCE},
    {1232, CacheF::SCREEN_SAVER, 5, {71, 1453, 1454, 1455, 1456}, {0, 1, 2, 3, 4}, true, 0, 0, 0, 0},
    {1233, CacheF::STATUS_345, 2, {70, 71}, {1, 0}, true, 1, 0, 0, 0},
    {1242, CacheF::STATUS_38, 6, {71, 1463, 1464, 1465, 1466, 1467}, {1, 2, 3, 4, 5, 6}, true, 0, 0, 0, 0},
    {1243, CacheF::STATUS_158, 2, {70, 71}, {0, 1}, true, 1, 0, 0, 0},
};

// Null means that the item has no row; itemValue() then gives 0 and setItemValue() does nothing.
const ChoiceRowT* settingsRow(std::int16_t item)
{
    for (const ChoiceRowT& row : SETTINGS_ROWS)
        if (row.item == item)
            return &row;
    return nullptr;
}

constexpr unsigned short SETTINGS_BRIGHTNESS = 32;
constexpr unsigned short SETTINGS_STATUS_37 = 37;
constexpr unsigned short SETTINGS_STATUS_37_COPY = 208;
constexpr unsigned short SETTINGS_BEEP = 30;
constexpr unsigned short SETTINGS_TOUCH = 28;
constexpr unsigned short SETTINGS_DATE_FORMAT = 224;
constexpr short SETTINGS_TOUCH_QUICK_FUNCTION = 17;
constexpr TEXT_ID SETTINGS_ON = 70;
constexpr TEXT_ID SETTINGS_OFF = 71;
constexpr TEXT_ID SETTINGS_TOUCH_TITLE = 245;
constexpr TEXT_ID SETTINGS_DELETE_TITLE = 1468;
constexpr TEXT_ID SETTINGS_DELETE_LINE_1 = 1469;
constexpr TEXT_ID SETTINGS_DELETE_LINE_2 = 1470;
constexpr std::int16_t SETTINGS_BUSY_ID = 21;

using ResolutionT = MenuSettingsCommonDlgC::ResolutionT;
// Fine, medium and coarse pairs; the list order of each unit follows.
constexpr ResolutionT RESOLUTION_GON[] = {{4, 1}, {4, 5}, {3, 1}};
// A pair is the number of decimals and the step in the last one: {4, 5} means 0.0005.
constexpr ResolutionT RESOLUTION_DEGREES[] = {{4, 1}, {4, 5}, {3, 1}};
// The decimals here are the digits of minutes and seconds, so {4, 5} reads 5", {3, 1} reads 10"
// and {5, 1} reads 0.1".
constexpr ResolutionT RESOLUTION_DMS[] = {{4, 5}, {3, 1}, {4, 1}, {5, 1}};
constexpr ResolutionT RESOLUTION_TWO_DECIMAL[] = {{2, 5}, {1, 1}, {2, 1}, {3, 1}};
// Row by angle unit, column by list position. Each row has to keep the order of the pairs of its
// unit, because refreshResolution() takes the text and the pair by the same index. The null places
// belong to the units with three choices and are not read.
const char* const RESOLUTION_TEXTS[4][4] = {
    {"0.1 mgon", "0.5 mgon", "1 mgon", nullptr},
    {"0.0001", "0.0005", "0.001", nullptr},
    {"5\"", "10\"", "1\"", "0.1\""},
    {"0.05", "0.1", "0.01", "0.001"},
};

void showFixedBox()
{
    InfoFixDlgC box;
    box.run();
}
} // namespace

// One list with the command it sends, whose value is the item id so that filterCommand() can find
// the entry again. values and count hold what was really added to the list, which can be less than
// the row offers, so a selection is looked up here and not in the row. The list is given the
// address of command, so an entry must not move while it is in use.
struct MenuSettingsCommonDlgC::ChoiceItemT
{
    ChoiceItemT(std::int16_t id, const ChoiceRowT* from) : list(id), command(CMD_KIND_USER, static_cast<std::uint16_t>(id)), row(from)
    {}
    SelectionListAdgC list;
    UserCmdC command;
    const ChoiceRowT* row;
    short values[SETTINGS_MAX_CHOICES] = {};
    int count = 0;
    bool enabled = true;
};

MenuSettingsCommonDlgC::MenuSettingsCommonDlgC(std::int16_t dialogId, SettingsCacheC* cache)
    : UserDialogAdgC(dialogId), m_cache(cache != nullptr ? cache : SettingsCacheC::instance()), m_items(),
      m_softkeyCommand(CMD_KIND_USER, SOFTKEYS), m_textCommand(CMD_KIND_USER, ITEM_TEXT_405),
      m_timeCommand(CMD_KIND_USER, ITEM_TIME), m_dateCommand(CMD_KIND_USER, ITEM_DATE), m_softkeys(nullptr),
      m_textField(nullptr), m_timeField(nullptr), m_dateField(nullptr), m_text405(), m_clock(), m_brightnessText(),
      m_status37Text(), m_languageName(), m_decimalTexts(), m_resolutionTexts(), m_beepAtStart(0),
      m_brightnessAtStart(0), m_status37AtStart(0), m_clockTimer(), m_startTab(0), m_firstActivation(true),
      m_colour(devHasColourDisplay())
{
    m_cache->setLanguageEditable(dialogId == WORK_COLOUR || dialogId == WORK_MONO);
    m_cache->load();
    // These are read before refresh(), which can itself write the beep when the stored value
    // matches no choice; onEscape() needs the values from before that.
    m_beepAtStart = devGetStatusOr(SETTINGS_BEEP, 0);
    m_brightnessAtStart = devGetStatusOr(SETTINGS_BRIGHTNESS, 0);
    m_status37AtStart = devGetStatusOr(SETTINGS_STATUS_37, 0);
    makeCurrentTimeStamp(m_clock);
    // refresh() uses the items of the table and the text field without checking them, so they must
    // be built first.
    buildItems();
    refresh();
}

MenuSettingsCommonDlgC::~MenuSettingsCommonDlgC()
{
    m_clockTimer.release();
    hide();
    m_items.clear();
    delete m_dateField;
    delete m_timeField;
    delete m_textField;
    delete m_softkeys;
}

void MenuSettingsCommonDlgC::addItem(std::int16_t item)
{
    m_items[item] = std::make_unique<ChoiceItemT>(item, settingsRow(item));
}

void MenuSettingsCommonDlgC::buildItems()
{
    for (const ChoiceRowT& row : SETTINGS_ROWS)
    {
        addItem(row.item);
        ChoiceItemT& entry = *m_items[row.item];
        for (int i = 0; i < row.count; ++i)
        {
            // The touch quick function only on an instrument that has touch.
            if (row.values[i] == SETTINGS_TOUCH_QUICK_FUNCTION &&
                (row.item == ITEM_USER_KEY_1 || row.item == ITEM_USER_KEY_2) && !m_cache->hasTouchScreen())
                continue;
            if ((row.flags & SETTINGS_LITERAL) != 0)
            {
                // The number itself is the text, "3" or "4", so the row's text ids of -1 are not
                // used.
                m_decimalTexts[i].format("%d", row.values[i]);
                entry.list.addItemText(&m_decimalTexts[i], &entry.command);
            }
            else
                entry.list.addItemTextId(row.texts[i], &entry.command);
            // Packed without gaps: on an instrument without touch, value 17 is left out and value
            // 18 moves from position 15 to 14, in step with the list.
            entry.values[entry.count++] = row.values[i];
        }
    }
    // No row values are added for these, so count stays 0; the percentages, the language name and
    // the resolutions are texts in members that later refreshes rewrite.
    for (std::int16_t item : {ITEM_MONO_ARROWS, ITEM_BRIGHTNESS, ITEM_STATUS_37, ITEM_ANGLE_RESOLUTION, ITEM_LANGUAGE})
        addItem(item);
    ChoiceItemT& brightness = *m_items[ITEM_BRIGHTNESS];
    brightness.list.addItemText(&m_brightnessText, &brightness.command);
    if (!m_colour)
    {
        brightness.list.addItemTextId(SETTINGS_OFF, &brightness.command);
        brightness.list.addItemTextId(SETTINGS_ON, &brightness.command);
    }
    m_items[ITEM_STATUS_37]->list.addItemText(&m_status37Text, &m_items[ITEM_STATUS_37]->command);
    m_items[ITEM_LANGUAGE]->list.addItemText(&m_languageName, &m_items[ITEM_LANGUAGE]->command);
    ChoiceItemT& resolution = *m_items[ITEM_ANGLE_RESOLUTION];
    for (FixStringT& text : m_resolutionTexts)
        resolution.list.addItemText(&text, &resolution.command);

    m_textField = new StringAdgC(ITEM_TEXT_405, &m_text405, &m_textCommand);
    m_timeField = new TimeAdgC(ITEM_TIME, &m_clock, &m_timeCommand);
    m_dateField = new DateAdgC(ITEM_DATE, &m_clock, &m_dateCommand);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_PREVIOUS_TAB, KEY_NEXT_TAB, KEY_STORE, KEY_MAIN_MENU, KEY_RESET, KEY_DELETE_LANGUAGE,
                             KEY_TOUCH_CALIBRATION})
        m_softkeys->addSoftkey(key, &m_softkeyCommand);

    if (!m_cache->hasTouchScreen())
        setItemEnabled(ITEM_TOUCH, false);
    // Items that do not suit the display are switched off and not left out, because refresh() and
    // onArrow() use the entries without checking that they exist.
    setItemEnabled(m_colour ? ITEM_MONO_ARROWS : ITEM_STATUS_29, false);
    if (m_colour)
        setItemEnabled(ITEM_STATUS_106, false);
}

bool MenuSettingsCommonDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys != nullptr && m_softkeys->isUsable() && m_textField != nullptr &&
           m_timeField != nullptr && m_dateField != nullptr;
}

SelectionListAdgC* MenuSettingsCommonDlgC::getList(std::int16_t item) const
{
    auto it = m_items.find(item);
    return it != m_items.end() ? &it->second->list : nullptr;
}

void MenuSettingsCommonDlgC::setItemEnabled(std::int16_t item, bool on)
{
    auto it = m_items.find(item);
    if (it == m_items.end())
        return;
    it->second->enabled = on;
    it->second->list.setFocusableFlag(on);
}

bool MenuSettingsCommonDlgC::isItemEnabled(std::int16_t item) const
{
    // The text field is no list; refresh() decides whether it can be focused, from status 301
    // being 1 or 2.
    if (item == ITEM_TEXT_405)
        return m_textField->isFocusable();
    auto it = m_items.find(item);
    return it != m_items.end() && it->second->enabled;
}

short MenuSettingsCommonDlgC::itemValue(std::int16_t item) const
{
    const ChoiceRowT* row = settingsRow(item);
    if (row == nullptr)
        return 0;
    SettingsCacheC& cache = *m_cache;
    switch (row->field)
    {
    case SPECIAL_TILT_MODE:
        return static_cast<short>(cache.getTilt().getCorrection());
    case SPECIAL_TILT_SWITCH:
        return static_cast<short>(cache.getTilt().getCompensator());
    case SPECIAL_300:
        return static_cast<short>(cache.getStatus300());
    case SPECIAL_301:
        return static_cast<short>(cache.getStatus301());
    case SPECIAL_LANGUAGE_AT_START:
        return cache.getLanguageAtStart() ? 1 : 0;
    case SPECIAL_309:
        return static_cast<short>(cache.getStatus309());
    case SPECIAL_303:
        return static_cast<short>(cache.getStatus303());
    case SPECIAL_310_OFF:
        return cache.getStatus310Off() ? 1 : 0;
    default:
        return cache.get(static_cast<CacheF>(row->field));
    }
}

void MenuSettingsCommonDlgC::setItemValue(std::int16_t item, short value)
{
    const ChoiceRowT* row = settingsRow(item);
    if (row == nullptr)
        return;
    SettingsCacheC& cache = *m_cache;
    switch (row->field)
    {
    case SPECIAL_TILT_MODE:
        cache.getTilt().setCorrection(value);
        break;
    case SPECIAL_TILT_SWITCH:
        cache.getTilt().setCompensator(value);
        break;
    case SPECIAL_300:
        cache.setStatus300(value);
        break;
    case SPECIAL_301:
        cache.setStatus301(value);
        break;
    case SPECIAL_LANGUAGE_AT_START:
        cache.setLanguageAtStart(value != 0);
        break;
    case SPECIAL_309:
        cache.setStatus309(value);
        break;
    case SPECIAL_303:
        cache.setStatus303(value);
        break;
    case SPECIAL_310_OFF:
        cache.setStatus310Off(value != 0);
        break;
    default:
        cache.set(static_cast<CacheF>(row->field), value);
        break;
    }
}

bool MenuSettingsCommonDlgC::isBlocked(std::int16_t item) const
{
    if (item == ITEM_COMPENSATOR_MODE)
        return checkTiltCorrectionFixed(true) != 0;
    if (item == ITEM_CORRECTION_SWITCH)
        return checkCompensatorFixed(true) != 0;
    const ChoiceRowT* row = settingsRow(item);
    unsigned short first = row != nullptr ? row->fixed : 0;
    unsigned short second = row != nullptr ? row->fixedToo : 0;
    if (item == ITEM_ANGLE_RESOLUTION)
    {
        first = 50;
        second = 55;
    }
    if ((first != 0 && isStatusFixed(first)) || (second != 0 && isStatusFixed(second)))
    {
        showFixedBox();
        return true;
    }
    return false;
}

int MenuSettingsCommonDlgC::resolutionChoices(short unit, const ResolutionT*& choices)
{
    switch (unit)
    {
    case 1:
        choices = RESOLUTION_DEGREES;
        return 3;
    case 2:
        choices = RESOLUTION_DMS;
        return 4;
    case 3:
        choices = RESOLUTION_TWO_DECIMAL;
        return 4;
    default:
        choices = RESOLUTION_GON;
        return 3;
    }
}

MenuSettingsCommonDlgC::ResolutionT MenuSettingsCommonDlgC::shownResolution(short unit, ResolutionT stored)
{
    const ResolutionT* choices = nullptr;
    const int count = resolutionChoices(unit, choices);
    for (int i = 0; i < count; ++i)
        if (choices[i] == stored)
            return stored;
    // A pair the unit does not offer falls back to {2, 1} or {4, 1}, which the list of the unit
    // concerned contains, so refreshResolution() finds a line to select. Unit 2 offers {5, 1}, for
    // example; in unit 0 the same pair becomes {4, 1}.
    return unit == 3 ? ResolutionT{2, 1} : ResolutionT{4, 1};
}

// Carries the choice over as a grade of fine, medium or coarse: from unit 0, {4, 5} is grade 1 and
// becomes {2, 5} in unit 3, and {3, 1} is grade 2 and becomes {1, 1}. The old unit must be known
// because {3, 1} is coarse in units 0 to 2 but counts as fine in unit 3. What matches neither test
// is fine too, so {5, 1} of unit 2 turns into {4, 1} in unit 0.
MenuSettingsCommonDlgC::ResolutionT MenuSettingsCommonDlgC::convertResolution(short oldUnit, ResolutionT old,
                                                                                short newUnit)
{
    const bool twoDecimalBefore = oldUnit == 3;
    int grade = 0; // fine
    if (old == (twoDecimalBefore ? ResolutionT{1, 1} : ResolutionT{3, 1}))
        grade = 2;
    else if (old == (twoDecimalBefore ? ResolutionT{2, 5} : ResolutionT{4, 5}))
        grade = 1;
    static constexpr ResolutionT BY_GRADE[2][3] = {{{4, 1}, {4, 5}, {3, 1}}, {{2, 1}, {2, 5}, {1, 1}}};
    return BY_GRADE[newUnit == 3 ? 1 : 0][grade];
}

// Moves in steps of 20 and wraps between 100 and 20: 100 up gives 20, and 20 down gives 100. The
// result is never 0, unlike in stepStatus37().
short MenuSettingsCommonDlgC::stepBrightness(short value, bool up)
{
    const int next = value + (up ? 20 : -20);
    if (next > 100)
        return 20;
    if (next < 20)
        return 100;
    return static_cast<short>(next);
}

short MenuSettingsCommonDlgC::stepStatus37(short value, bool up)
{
    const int next = value + (up ? 20 : -20);
    // Here 0 is a step of its own: 100 up gives 0, 20 down gives 0 and 0 down gives 100.
    if (next > 100)
        return 0;
    if (next < 0)
        return 100;
    return static_cast<short>(next);
}

void MenuSettingsCommonDlgC::refreshResolution()
{
    SettingsCacheC& cache = *m_cache;
    short unit = cache.get(CacheF::ANGLE_UNIT);
    // RESOLUTION_TEXTS has four rows, so a unit outside 0 to 3 would read past it.
    if (unit < 0 || unit > 3)
        unit = 0;
    const ResolutionT stored{cache.get(CacheF::ANGLE_DECIMALS), cache.get(CacheF::ANGLE_STEP)};
    const ResolutionT shown = shownResolution(unit, stored);
    // The pair goes back into the cache even if it was replaced, so that what is shown is also
    // what is stored: {5, 1} left from unit 2 becomes {4, 1} in the cache when unit 0 is shown.
    cache.set(CacheF::ANGLE_DECIMALS, shown.decimals);
    cache.set(CacheF::ANGLE_STEP, shown.step);
    const ResolutionT* choices = nullptr;
    const int count = resolutionChoices(unit, choices);
    SelectionListAdgC& list = m_items[ITEM_ANGLE_RESOLUTION]->list;
    // Units 0 and 1 have three choices, so index 3 is taken out for them; units 2 and 3 write that
    // place again.
    for (int i = 0; i < 4; ++i)
    {
        if (i < count)
        {
            m_resolutionTexts[i].assignNarrow(RESOLUTION_TEXTS[unit][i]);
            list.setItemTextAndCommand(static_cast<std::uint16_t>(i), &m_resolutionTexts[i],
                                       &m_items[ITEM_ANGLE_RESOLUTION]->command);
        }
        else
            list.removeItem(static_cast<std::uint16_t>(i));
    }
    for (int i = 0; i < count; ++i)
        if (choices[i] == shown)
            list.setSelectionAndInitial(static_cast<std::uint16_t>(i));
}

// Brings lists and texts in line with the cache, and is also the place where the cache is
// corrected: unknown values are replaced and the resolution is fitted to the unit. It runs after a
// choice, a step and a deletion, so what it writes must come out the same when it runs twice.
void MenuSettingsCommonDlgC::refresh()
{
    SettingsCacheC& cache = *m_cache;
    // The instrument is asked first because stepItem() writes these two percentages straight to
    // it; the cache is the fallback and then takes over what was read.
    const short brightness = devGetStatusOr(SETTINGS_BRIGHTNESS, cache.get(CacheF::BRIGHTNESS));
    const short status37 = devGetStatusOr(SETTINGS_STATUS_37, cache.get(CacheF::STATUS_37));
    m_brightnessText.format("%d%%", static_cast<int>(brightness));
    m_status37Text.format("%d%%", static_cast<int>(status37));
    cache.set(CacheF::BRIGHTNESS, brightness);
    cache.set(CacheF::STATUS_37, status37);
    cache.set(CacheF::STATUS_33, 0);
    for (std::int16_t item : {ITEM_BRIGHTNESS, ITEM_STATUS_37, ITEM_LANGUAGE})
        m_items[item]->list.setSelectionAndInitial(0);

    for (const ChoiceRowT& row : SETTINGS_ROWS)
    {
        ChoiceItemT& entry = *m_items[row.item];
        const short value = itemValue(row.item);
        int index = -1;
        for (int i = 0; i < entry.count; ++i)
            if (entry.values[i] == value)
                index = i;
        // A stored 13 for the first user key, for example, has no choice, so 2 goes into the cache
        // and is selected. Rows without hasOther keep an unknown value, and the selection of their
        // list is not touched.
        if (index < 0 && row.hasOther)
        {
            setItemValue(row.item, row.other);
            // The beep is one of the settings that act at once, so its replacement goes out at
            // once too.
            if (row.item == ITEM_BEEP)
                cache.writeBeep();
            for (int i = 0; i < entry.count; ++i)
                if (entry.values[i] == row.other)
                    index = i;
            // A replacement no choice names shows the first choice.
            if (index < 0 && entry.count > 0)
                index = 0;
        }
        if (index >= 0)
            entry.list.setSelectionAndInitial(static_cast<std::uint16_t>(index));
    }
    refreshResolution();
    m_languageName.assignNarrow(cache.getLanguage().name);
    m_text405.assign(cache.getText405());
    const std::int32_t naming = cache.getStatus301();
    m_textField->setFocusableFlag(naming == 1 || naming == 2);
}

void MenuSettingsCommonDlgC::activate()
{
    UserDialogAdgC::activate();
    // Only the first activation picks the tab, so a later one leaves the page that is open.
    if (m_firstActivation && getId() == REGIONAL)
        if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
            tree->selectPage(m_startTab);
    m_firstActivation = false;
    refresh();
    updateLanguageItems();
    updateDeleteSoftkey();
    m_clockTimer.start(CLOCK_MS);
}

void MenuSettingsCommonDlgC::deactivate()
{
    // Released here and started again in activate(), so the clock timer runs only while the dialog
    // is active.
    m_clockTimer.release();
    UserDialogAdgC::deactivate();
}

void MenuSettingsCommonDlgC::updateLanguageItems()
{
    const bool on = m_cache->isLanguageEditable() && m_cache->getLanguageCount() > 1;
    setItemEnabled(ITEM_LANGUAGE, on);
    setItemEnabled(ITEM_LANGUAGE_AT_START, on);
}

void MenuSettingsCommonDlgC::updateDeleteSoftkey()
{
    bool deletable = false;
    const LanguageDescT& language = m_cache->getLanguage();
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    // The last installed language stays: without one the instrument has no
    // texts to show.
    if (m_cache->isLanguageEditable() && languages != nullptr && language.id >= 0 && language.fromSystemFolder == 0 &&
        m_cache->getLanguageCount() > 1)
        deletable = !languages->isLanguageInUse(static_cast<std::uint16_t>(language.id));
    m_softkeys->setSoftkeyState(KEY_DELETE_LANGUAGE, deletable ? 0 : 1);
}

CommandC* MenuSettingsCommonDlgC::endCommand() const
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

void MenuSettingsCommonDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (const TimerEvtC* timer = TimerEvtC::fromEvent(event))
    {
        // A tick of this dialog's own timer ends here with a command that does nothing; other
        // ticks go on to the base class.
        if (command == nullptr && m_clockTimer.isRunning() && timer->getTimerId() == m_clockTimer.getId())
        {
            // The clock runs on while neither clock field is being edited.
            if (!m_timeField->isEditing() && !m_dateField->isEditing())
                makeCurrentTimeStamp(m_clock);
            command = new NopCmdC();
            return;
        }
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The arrows are offered to the stepping fields before the base class sees the key, which is
    // why onArrow() has to set a command when it takes one.
    if (key != nullptr && command == nullptr && onArrow(*key, command))
        return;
    UserDialogAdgC::handleEvent(event, command);
    if (key == nullptr)
        return;
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
    else if (key->getKeyCode() == KEY_UP || key->getKeyCode() == KEY_DOWN)
        updateDeleteSoftkey();
}

bool MenuSettingsCommonDlgC::onArrow(const KeyEvtC& key, CommandC*& command)
{
    const std::int32_t code = key.getKeyCode();
    if (code != KEY_LEFT && code != KEY_RIGHT)
        return false;
    const bool up = code == KEY_RIGHT;
    // Only the focused field of the shown page takes the key: each page keeps
    // a focused field of its own, and the language list on the hidden tab
    // must not step while another field has the focus.
    const DialogWidgetIC* tree = getDialogWidget();
    if (tree == nullptr)
        return false;
    std::int16_t focused = 0;
    for (std::int16_t item : {ITEM_MONO_ARROWS, ITEM_BRIGHTNESS, ITEM_STATUS_37, ITEM_LANGUAGE})
        if (tree->isFocusedChild(m_items[item]->list))
            focused = item;
    if (focused == 0)
        return false;
    command = new NopCmdC();
    stepItem(focused, up);
    return true;
}

void MenuSettingsCommonDlgC::stepItem(std::int16_t item, bool up)
{
    if (item == ITEM_BRIGHTNESS || item == ITEM_STATUS_37)
    {
        const unsigned short status = item == ITEM_BRIGHTNESS ? SETTINGS_BRIGHTNESS : SETTINGS_STATUS_37;
        if (isStatusFixed(status))
            showFixedBox();
        else
        {
            // The step starts from the value on the instrument and is written back there, not to
            // the cache; the refresh() at the end brings the cache into line. onEscape() undoes it
            // with the values kept at the start.
            const short now = devGetStatusOr(status, 0);
            const short next = item == ITEM_BRIGHTNESS ? stepBrightness(now, up) : stepStatus37(now, up);
            devSetStatus(status, next);
            if (item == ITEM_STATUS_37)
                devSetStatus(SETTINGS_STATUS_37_COPY, next);
        }
    }
    else if (item == ITEM_LANGUAGE)
    {
        stepLanguage(up);
        updateDeleteSoftkey();
    }
    refresh();
}

void MenuSettingsCommonDlgC::stepLanguage(bool up)
{
    const std::vector<LanguageDescT>& list = m_cache->getLanguages();
    if (list.empty())
        return;
    const std::int16_t current = m_cache->getLanguage().id;
    const LanguageDescT* pick = nullptr;
    // By id: the next (or the first after the last), the previous (or the
    // last before the first).
    for (const LanguageDescT& each : list)
    {
        if (up && each.id > current && (pick == nullptr || each.id < pick->id))
            pick = &each;
        if (!up && each.id < current && (pick == nullptr || each.id > pick->id))
            pick = &each;
    }
    // Nothing lies beyond the current id, so the choice wraps round: with ids 2, 5 and 9 in any
    // order, 5 up gives 9 in the first pass, while 9 up finds nothing there and takes 2 here. A
    // single language picks itself.
    if (pick == nullptr)
        for (const LanguageDescT& each : list)
            if (pick == nullptr || (up ? each.id < pick->id : each.id > pick->id))
                pick = &each;
    m_cache->setLanguage(*pick);
}

void MenuSettingsCommonDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const auto value = static_cast<std::int16_t>(command->getValue());
    if (value == SOFTKEYS)
    {
        // The pressed key is read and the command deleted before onSoftkey(), which may leave the
        // pointer null to say that the dialog stays; that is then turned into a command that does
        // nothing.
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        delete command;
        command = nullptr;
        onSoftkey(pressed, command);
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    delete command;
    // Set before the handlers below, because onClockChanged() and onChoice() make no command of
    // their own and the dialog stays open after them.
    command = new NopCmdC();
    if (value == ITEM_TEXT_405)
    {
        if (isStatusFixed(301))
            showFixedBox();
        else
            m_cache->getText405().assign(m_text405);
        // Also drops the typed text when the status is fixed, since the field is filled from the
        // cache again.
        refresh();
    }
    else if (value == ITEM_TIME || value == ITEM_DATE)
        onClockChanged();
    else if (m_items.count(value) != 0)
        onChoice(value);
}

void MenuSettingsCommonDlgC::onClockChanged()
{
    // The time and date fields edit the same time stamp, so one call serves a change in either. It
    // does not go through the cache, and onEscape() does not take it back.
    setClockValuesFromTimeStamp(m_clock);
    if (ScreenSaverCtrlC* saver = ScreenSaverCtrlC::getInstance())
        saver->onUserActivity(false);
}

void MenuSettingsCommonDlgC::onChoice(std::int16_t item)
{
    ChoiceItemT& entry = *m_items[item];
    const std::uint16_t selection = entry.list.getSelection();
    if (item == ITEM_ANGLE_RESOLUTION)
    {
        const ResolutionT* choices = nullptr;
        const int count = resolutionChoices(m_cache->get(CacheF::ANGLE_UNIT), choices);
        // The selection is an index into the pairs of the unit in the cache, the same order in
        // which refreshResolution() filled the list.
        if (!isBlocked(item) && selection < count)
        {
            m_cache->set(CacheF::ANGLE_DECIMALS, choices[selection].decimals);
            m_cache->set(CacheF::ANGLE_STEP, choices[selection].step);
        }
        refresh();
        return;
    }
    const ChoiceRowT* row = entry.row;
    // The refresh puts the list back on the stored value, since the selection has already moved by
    // now. The blocked test comes last so that its box appears only for a valid choice.
    if (row == nullptr || selection >= entry.count || isBlocked(item))
    {
        refresh();
        return;
    }
    short value = entry.values[selection];
    if (item == ITEM_ANGLE_UNIT)
    {
        // This has to happen before setItemValue() stores the new unit, because the conversion
        // needs the old one. Without it refreshResolution() would replace a pair the new unit
        // lacks by the default: {2, 5} of unit 3 would become {4, 1} in unit 0 instead of {4, 5}.
        const short before = m_cache->get(CacheF::ANGLE_UNIT);
        const ResolutionT converted = convertResolution(
            before, {m_cache->get(CacheF::ANGLE_DECIMALS), m_cache->get(CacheF::ANGLE_STEP)}, value);
        m_cache->set(CacheF::ANGLE_DECIMALS, converted.decimals);
        m_cache->set(CacheF::ANGLE_STEP, converted.step);
    }
    // With one language there is nothing to choose between at the start, so a switch to on is
    // stored as off.
    if (item == ITEM_LANGUAGE_AT_START && value == 1 && m_cache->isLanguageEditable() && m_cache->getLanguageCount() <= 1)
        value = 0;
    setItemValue(item, value);
    // Only rows with this flag go out now. Date format and touch are written from value, but the
    // other two write functions get no value, so setItemValue() has to come first.
    if ((row->flags & SETTINGS_AT_ONCE) != 0)
    {
        if (item == ITEM_STATUS_29)
            m_cache->writeStatus29();
        else if (item == ITEM_BEEP)
            m_cache->writeBeep();
        else if (item == ITEM_DATE_FORMAT)
            devSetStatus(SETTINGS_DATE_FORMAT, value);
        else if (item == ITEM_TOUCH)
            devSetStatus(SETTINGS_TOUCH, value);
    }
    refresh();
}

void MenuSettingsCommonDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    switch (softkey)
    {
    case KEY_PREVIOUS_TAB:
    case KEY_NEXT_TAB:
        if (tree != nullptr)
        {
            // The bar stays on its row: every page has a bar of its own, and
            // the next F2 must be the tab key again, not the reset.
            const PageWdgC* before = tree->getCurrentPage();
            const SoftkeysWdgC* bar = before != nullptr ? before->findSoftkeysWdg() : nullptr;
            const std::int16_t level = bar != nullptr ? bar->getLevel() : 0;
            if (softkey == KEY_NEXT_TAB)
                tree->nextPage();
            else
                tree->previousPage();
            if (PageWdgC* after = tree->getCurrentPage())
                if (SoftkeysWdgC* next = after->findSoftkeysWdg())
                    next->setLevel(level);
        }
        break;
    case KEY_STORE:
        // store() does nothing without changes, so this key also serves as a plain way out.
        store();
        command = endCommand();
        break;
    case KEY_MAIN_MENU:
    {
        if (m_cache->hasChanges())
        {
            MnuT2DlgC box;
            const int answer = box.run();
            // Leaves the switch with no command, and filterCommand() then makes one that keeps the
            // dialog open.
            if (answer == SAVE_STAY)
                break;
            if (answer == SAVE_YES)
                store();
        }
        m_cache->setDiscarded();
        auto* back = new ApplCmdC();
        back->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        command = back;
        break;
    }
    case KEY_RESET:
    {
        MnuResetValueDlgC box;
        if (box.run() == 1)
        {
            m_cache->resetGroup(0);
            command = endCommand();
        }
        break;
    }
    case KEY_DELETE_LANGUAGE:
        deleteLanguage();
        break;
    case KEY_TOUCH_CALIBRATION:
        runTouchCalibration();
        break;
    default:
        break;
    }
}

void MenuSettingsCommonDlgC::onEscape(CommandC*& command)
{
    if (m_cache->hasChanges())
    {
        MnuT2DlgC box;
        const int answer = box.run();
        if (answer == SAVE_STAY)
        {
            command = new NopCmdC();
            return;
        }
        if (answer == SAVE_YES)
        {
            store();
            command = endCommand();
            return;
        }
        // Reached when the operator gives up the changes: the percentages and other settings that
        // already went to the instrument are put back, while those that wait in the cache were not
        // applied and need no undoing.
        devSetStatus(SETTINGS_STATUS_37, m_status37AtStart);
        devSetStatus(SETTINGS_BRIGHTNESS, m_brightnessAtStart);
        m_cache->revertImmediateSettings();
    }
    // Outside the block above, so it is also checked when the cache reports no changes; refresh()
    // may have written a beep of its own.
    if (devGetStatusOr(SETTINGS_BEEP, m_beepAtStart) != m_beepAtStart)
        devSetStatus(SETTINGS_BEEP, m_beepAtStart);
    m_cache->setDiscarded();
    command = endCommand();
}

void MenuSettingsCommonDlgC::store()
{
    if (!m_cache->hasChanges())
        return;
    m_cache->apply();
    MnuCf1DlgC box;
    box.run();
}

void MenuSettingsCommonDlgC::deleteLanguage()
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    const LanguageDescT& language = m_cache->getLanguage();
    if (languages == nullptr || language.id < 0 || m_cache->getLanguageCount() <= 1)
        return;
    // A file deleted cannot be had back without an upload: the operator
    // confirms first.
    {
        FixStringT title;
        FixStringT lines[3];
        title.loadText(SETTINGS_DELETE_TITLE);
        lines[0].loadText(SETTINGS_DELETE_LINE_1);
        lines[1].assignNarrow(language.name);
        lines[2].loadText(SETTINGS_DELETE_LINE_2);
        IndividualMsgBoxC ask(title, lines[0], lines[1], lines[2], FixStringT(), FixStringT());
        ask.showSecondSoftkey();
        if (ask.run() == 0)
            return;
    }
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (graphics != nullptr)
        graphics->beginBusyState(SETTINGS_BUSY_ID, 2);
    const bool deleted = languages->deleteLanguage(static_cast<std::uint16_t>(language.id), true);
    if (graphics != nullptr)
        graphics->endBusyState();
    if (!deleted)
    {
        DamDataNotDeletedDlgC box;
        box.run();
        return;
    }
    // The cached list is read again because everything below relies on the new count; language is
    // not used after this call.
    m_cache->reloadLanguageList(false);
    // Going from two languages to one also switches off the choice at the start, which
    // updateLanguageItems() then takes out of reach.
    if (m_cache->getLanguageCount() <= 1)
        m_cache->setLanguageAtStart(false);
    updateLanguageItems();
    updateDeleteSoftkey();
    refresh();
    DamDataDeletedDlgC box;
    box.run();
}

void MenuSettingsCommonDlgC::runTouchCalibration()
{
    // Touch is switched on for the boxes and the calibration and set back at the end whatever the
    // operator answers: if status 28 was 0, it is 1 in between and 0 again afterwards. An early
    // return added further down would leave touch switched on.
    const short touch = devGetStatusOr(SETTINGS_TOUCH, 1);
    devSetStatus(SETTINGS_TOUCH, 1);
    FixStringT title;
    title.loadText(SETTINGS_TOUCH_TITLE);
    FixStringT lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i].loadText(static_cast<TEXT_ID>(1457 + i));
    // The question is gone before the second box is built: both are box
    // 6745, and an id can be registered only once.
    bool confirmed = false;
    {
        IndividualMsgBoxC ask(title, lines[0], lines[1], lines[2], lines[3], FixStringT());
        ask.showSecondSoftkey();
        confirmed = ask.run() != 0;
    }
    if (confirmed)
    {
        devStartTouchCalibration();
        FixStringT done[2];
        done[0].loadText(1461);
        done[1].loadText(1462);
        IndividualMsgBoxC told(title, done[0], done[1], FixStringT(), FixStringT(), FixStringT());
        told.run();
    }
    devSetStatus(SETTINGS_TOUCH, touch);
}
