#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DateAdgC;
class KeyEvtC;
class SelectionListAdgC;
class SettingsCacheC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The common settings (work 1250/1255, regional 1251, data 1252, screen and
// audio 1254/1253): a list of setting items over the settings cache. The
// layout of each page places a subset of the items; the dialog handles them
// all. Choices change the cache, which is written back when the operator
// stores; brightness, beep, touch input, date format and status 29 act at
// once and are put back when the operator leaves without storing.
class MenuSettingsCommonDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t WORK_COLOUR = 1250;
    static constexpr std::int16_t REGIONAL = 1251;
    static constexpr std::int16_t DATA = 1252;
    static constexpr std::int16_t SCREEN_MONO = 1253;
    static constexpr std::int16_t SCREEN_COLOUR = 1254;
    static constexpr std::int16_t WORK_MONO = 1255;

    static constexpr std::int16_t ITEM_MONO_ARROWS = 1191;
    static constexpr std::int16_t ITEM_USER_KEY_1 = 1194;
    static constexpr std::int16_t ITEM_USER_KEY_2 = 1195;
    static constexpr std::int16_t ITEM_COMPENSATOR_MODE = 1196;
    static constexpr std::int16_t ITEM_CORRECTION_SWITCH = 1197;
    static constexpr std::int16_t ITEM_BRIGHTNESS = 1198;
    static constexpr std::int16_t ITEM_STATUS_29 = 1199;
    static constexpr std::int16_t ITEM_STATUS_37 = 1200;
    static constexpr std::int16_t ITEM_BEEP = 1202;
    static constexpr std::int16_t ITEM_ANGLE_RESOLUTION = 1206;
    static constexpr std::int16_t ITEM_ANGLE_UNIT = 1207;
    static constexpr std::int16_t ITEM_DISTANCE_UNIT = 1208;
    static constexpr std::int16_t ITEM_STATUS_300 = 1211;
    static constexpr std::int16_t ITEM_STATUS_301 = 1218;
    static constexpr std::int16_t ITEM_TEXT_405 = 1219;
    static constexpr std::int16_t ITEM_STATUS_106 = 1220;
    static constexpr std::int16_t ITEM_LANGUAGE = 1221;
    static constexpr std::int16_t ITEM_LANGUAGE_AT_START = 1222;
    static constexpr std::int16_t ITEM_STATUS_309 = 1223;
    static constexpr std::int16_t ITEM_STATUS_303 = 1224;
    static constexpr std::int16_t ITEM_STATUS_310 = 1225;
    static constexpr std::int16_t ITEM_DISTANCE_DECIMALS = 1226;
    static constexpr std::int16_t ITEM_TIME = 1228;
    static constexpr std::int16_t ITEM_DATE = 1229;
    static constexpr std::int16_t ITEM_DATE_FORMAT = 1230;
    static constexpr std::int16_t ITEM_TOUCH = 1231;
    static constexpr std::int16_t SOFTKEYS = 1234;
    static constexpr std::int16_t KEY_PREVIOUS_TAB = 1235;
    static constexpr std::int16_t KEY_NEXT_TAB = 1236;
    static constexpr std::int16_t KEY_STORE = 1237;
    static constexpr std::int16_t KEY_MAIN_MENU = 1238;
    static constexpr std::int16_t KEY_RESET = 1239;
    static constexpr std::int16_t KEY_DELETE_LANGUAGE = 1240;
    static constexpr std::int16_t KEY_TOUCH_CALIBRATION = 1241;
    static constexpr std::int32_t CLOCK_MS = 1000;
    // The answers of the question "Save the settings?" (box 1520): the
    // escape key stays, Yes stores and leaves, No leaves without storing.
    static constexpr int SAVE_STAY = 0;
    static constexpr int SAVE_YES = 1;
    static constexpr int SAVE_NO = 2;

    // An angle display resolution: decimals and the step of the last one.
    struct ResolutionT
    {
        short decimals;
        short step;
        bool operator==(const ResolutionT& other) const
        {
            return decimals == other.decimals && step == other.step;
        }
    };

    // Null takes the cache singleton.
    MenuSettingsCommonDlgC(std::int16_t dialogId, SettingsCacheC* cache);
    ~MenuSettingsCommonDlgC() override;
    MenuSettingsCommonDlgC(const MenuSettingsCommonDlgC&) = delete;
    MenuSettingsCommonDlgC& operator=(const MenuSettingsCommonDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    bool isUsable() const override;

    void setStartTab(std::int32_t tab) { m_startTab = tab; }
    // A softkey of the bar pressed; the command it answers (null: none).
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    // Left (up false) or right on an item that takes the arrows itself
    // (1191, 1198, 1200, 1221).
    void stepItem(std::int16_t item, bool up);
    // Shows the cache's values again.
    void refresh();

    // The choices of the angle resolution for a unit (0 to 3; another unit
    // counts as 0), in list order, and their count.
    static int resolutionChoices(short unit, const ResolutionT*& choices);
    // The pair shown for the unit: the stored one when the unit offers it,
    // else the unit's replacement.
    static ResolutionT shownResolution(short unit, ResolutionT stored);
    // The pair of the same class (fine, medium, coarse) in the new unit.
    static ResolutionT convertResolution(short oldUnit, ResolutionT old, short newUnit);
    // Brightness (32) and status 37 steps of the arrows, wrapping.
    static short stepBrightness(short value, bool up);
    static short stepStatus37(short value, bool up);

    SettingsCacheC& getCache() { return *m_cache; }
    SelectionListAdgC* getList(std::int16_t item) const;
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    const TimeStampT& getClock() const { return m_clock; }
    TimeStampT& editClock() { return m_clock; }
    const EventTimerT& getClockTimer() const { return m_clockTimer; }
    bool isItemEnabled(std::int16_t item) const;

private:
    struct ChoiceItemT;

    void buildItems();
    void addItem(std::int16_t item);
    short itemValue(std::int16_t item) const;
    void setItemValue(std::int16_t item, short value);
    bool isBlocked(std::int16_t item) const;
    void onChoice(std::int16_t item);
    bool onArrow(const KeyEvtC& key, CommandC*& command);
    void onEscape(CommandC*& command);
    // Applies the cache's changes and shows box 1500; nothing without changes.
    void store();
    void onClockChanged();
    void stepLanguage(bool up);
    void deleteLanguage();
    void runTouchCalibration();
    void updateDeleteSoftkey();
    void updateLanguageItems();
    void setItemEnabled(std::int16_t item, bool on);
    void refreshResolution();
    CommandC* endCommand() const;

    SettingsCacheC* m_cache;
    std::map<std::int16_t, std::unique_ptr<ChoiceItemT>> m_items;
    UserCmdC m_softkeyCommand;
    UserCmdC m_textCommand;
    UserCmdC m_timeCommand;
    UserCmdC m_dateCommand;
    SoftkeysAdgC* m_softkeys;
    StringAdgC* m_textField;
    TimeAdgC* m_timeField;
    DateAdgC* m_dateField;
    FixStringT m_text405;
    TimeStampT m_clock;
    FixStringT m_brightnessText;
    FixStringT m_status37Text;
    FixStringT m_languageName;
    FixStringT m_decimalTexts[2];
    FixStringT m_resolutionTexts[4];
    short m_beepAtStart;
    short m_brightnessAtStart;
    short m_status37AtStart;
    EventTimerT m_clockTimer;
    std::int32_t m_startTab;
    bool m_firstActivation;
    bool m_colour;
};
