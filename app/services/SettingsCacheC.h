#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/LanguageDescT.h"
#include "app/services/TiltStateT.h"

// One-byte flags of the start-up sequence of the main menu, one per step;
// set once a step has run in this power-on.
struct StartupProgressT
{
    std::uint8_t firstPass = 0;
    std::uint8_t pinDone = 0;
    std::uint8_t firmwareDone = 0;
    std::uint8_t clockDone = 0;
    std::uint8_t shutdownDone = 0;
    std::uint8_t demoDone = 0;
    std::uint8_t languageDone = 0;
    std::uint8_t serviceDone = 0;
    std::uint8_t calibrationDone = 0;
    std::uint8_t openTraverseDone = 0;
    std::uint8_t levelDone = 0;
    std::uint8_t spare[3] = {};
};
static_assert(sizeof(StartupProgressT) == 14, "fourteen one-byte flags");

// The settings dialogs' copy of the status and system values they show:
// loaded when a dialog opens, edited freely, written back in one pass when
// the operator stores. The values loaded are kept, so an unchanged dialog
// writes nothing. It also keeps what must outlive the dialogs that use it:
// the start-up step flags of the main menu, what the point search remembers
// (its text, the job it searched, the program it was started for) and the
// file manager's last folder.
// A lazily created singleton, deleted at shut-down.
class SettingsCacheC
{
public:
    static constexpr int SEARCH_TEXT_SIZE = 18;
    static constexpr int FOLDER_SIZE = 256;
    static constexpr int TEXT_405_MAX = 5;

    // The 16-bit settings that each mirror one status (the brightness
    // floor's status 33 is written to 209 as well). Every one but STATUS_33
    // counts as a change when it differs from the value loaded.
    enum FieldT : int
    {
        USER_KEY_1, // 204
        USER_KEY_2, // 229
        STATUS_205,
        STATUS_308,
        BRIGHTNESS, // 32
        RECORD_TO_SERIAL, // 76
        STATUS_95,
        BEEP, // 30
        STATUS_34,
        STATUS_37,
        STATUS_33, // read from 33; written to 209 and 33
        STATUS_29,
        STATUS_120,
        GSI_FORMAT, // 137
        STATUS_135,
        STATUS_106,
        CODE_RECORD_ORDER, // 138
        STATUS_323,
        ANGLE_UNIT, // 40
        DISTANCE_UNIT, // 41
        DISTANCE_DECIMALS, // 51
        TEMPERATURE_UNIT, // 42
        PRESSURE_UNIT, // 43
        HZ_DIRECTION, // 171
        STATUS_206,
        ANGLE_DECIMALS, // 50
        ANGLE_STEP, // 55
        INTERFACE, // 72
        BLUETOOTH_ON, // 74
        WIFI_ON, // 127
        BAUD_RATE, // 70
        WORD_FORMAT, // 71
        STATUS_73,
        STATUS_75,
        STATUS_324,
        TOUCH_ON, // 28
        SCREEN_SAVER, // 344
        STATUS_345,
        STATUS_38,
        STATUS_158,
        STATUS_224,
        FIELD_COUNT
    };

    // Created on first use with the defaults.
    static SettingsCacheC* instance();
    static void destroyInstance();
    // The status a field mirrors, and its default at creation.
    static unsigned short statusOf(FieldT field);
    static short defaultOf(FieldT field);

    // Reads every value from the pools and keeps what was read.
    void load();
    // False once the operator discarded; else whether anything differs
    // from what the last load read.
    bool hasChanges() const;
    // Writes everything back when hasChanges.
    void apply();
    // Factory values of a group (0 all, 1 to 8), then apply; -1 nothing.
    int resetGroup(int group);
    void resetCommunication();
    // Re-reads the installed languages (rescanning the folder) and the
    // selected one; with the flag the start-up choice too.
    void reloadLanguageList(bool withStartChoice);
    void writeBeep();
    void writeStatus29();
    // Statuses 29, 224 and 28 back to what the last load read, at once.
    void revertImmediateSettings();
    // Statuses 70 and 71 back to what the last load read, at once.
    void restoreSerialStatus();
    void stashWordFormat();
    void unstashWordFormat();
    // Baud-rate code 1 or 2 (-1 asks about the cached one).
    bool isRate1Or2(int code) const;

    short get(FieldT field) const { return m_fields[field]; }
    void set(FieldT field, short value) { m_fields[field] = value; }
    short getLoaded(FieldT field) const { return m_loaded.fields[field]; }

    TiltStateT& getTilt() { return m_tilt; }
    bool hasTouchScreen() const { return m_hasTouchScreen; }
    bool hasValue597() const { return m_hasValue597; }
    void setDiscarded() { m_discarded = true; }
    bool isDiscarded() const { return m_discarded; }
    void setLanguageEditable(bool on) { m_languageEditable = on; }
    bool isLanguageEditable() const { return m_languageEditable; }

    const LanguageDescT& getLanguage() const { return m_language; }
    void setLanguage(const LanguageDescT& language) { m_language = language; }
    const std::vector<LanguageDescT>& getLanguages() const { return m_languages; }
    std::int16_t getLanguageCount() const { return static_cast<std::int16_t>(m_languages.size()); }
    bool getLanguageAtStart() const { return m_languageAtStart; }
    void setLanguageAtStart(bool on) { m_languageAtStart = on; }

    std::int32_t getStatus300() const { return m_status300; }
    void setStatus300(std::int32_t value) { m_status300 = value; }
    std::int32_t getStatus301() const { return m_status301; }
    void setStatus301(std::int32_t value) { m_status301 = value; }
    FixStringT& getText405() { return m_text405; }
    std::int32_t getStatus309() const { return m_status309; }
    void setStatus309(std::int32_t value) { m_status309 = value; }
    std::int32_t getStatus303() const { return m_status303; }
    void setStatus303(std::int32_t value) { m_status303 = value; }
    bool getStatus310Off() const { return m_status310Off; }
    void setStatus310Off(bool on) { m_status310Off = on; }
    std::int32_t getWordFormatGroup() const { return m_wordFormatGroup; }
    void setWordFormatGroup(std::int32_t group) { m_wordFormatGroup = group; }

    // The file manager's last folder ("" while none).
    const char16_t* getLastFolder() const { return m_lastFolder; }
    // Cut to 255 characters.
    void setLastFolder(const char16_t* folder);

    StartupProgressT& getStartupProgress() { return m_startFlags; }
    const StartupProgressT& getStartupProgress() const { return m_startFlags; }

    // Empties the remembered point-search text.
    void clearRememberedPointId();
    const char* getRememberedSearchText() const { return m_rememberedSearchText; }
    // Cut to 17 characters.
    void setRememberedSearchText(const char* text);
    // The job the point search searched last; "" while none is remembered
    // (the point lookup then searches the current job). Cut to 17.
    const char* getRememberedSearchJob() const { return m_rememberedSearchJob; }
    void setRememberedSearchJob(const char* name);
    void clearRememberedSearchJob() { setRememberedSearchJob(nullptr); }
    // The program code the point search was last started for (0 none).
    std::uint8_t getSearchKind() const { return m_searchKind; }
    void setSearchKind(std::uint8_t kind) { m_searchKind = kind; }

private:
    // What a load read: the values hasChanges compares with.
    struct SnapshotT
    {
        short fields[FIELD_COUNT] = {};
        LanguageDescT language;
        bool languageAtStart = false;
        std::int32_t status300 = 1;
        std::int32_t status301 = 0;
        FixStringT text405;
        std::int32_t status309 = 0;
        std::int32_t status303 = 1;
        bool status310Off = true;
    };

    SettingsCacheC();

    void readLanguages(bool withStartChoice);
    void resetFields(int group);
    void writeField(FieldT field, unsigned short id);

    static SettingsCacheC* s_instance;

    short m_fields[FIELD_COUNT];
    SnapshotT m_loaded;
    short m_wordFormatStash;
    std::int32_t m_wordFormatGroup;
    std::int32_t m_wordFormatGroupStash;
    bool m_hasValue597;
    bool m_hasTouchScreen;
    bool m_discarded;
    LanguageDescT m_language;
    std::vector<LanguageDescT> m_languages;
    bool m_languageAtStart;
    std::int32_t m_status300;
    std::int32_t m_status301;
    FixStringT m_text405;
    std::int32_t m_status309;
    std::int32_t m_status303;
    bool m_status310Off;
    char16_t m_lastFolder[FOLDER_SIZE];
    StartupProgressT m_startFlags;
    char m_rememberedSearchText[SEARCH_TEXT_SIZE];
    char m_rememberedSearchJob[SEARCH_TEXT_SIZE];
    std::uint8_t m_searchKind;
    TiltStateT m_tilt;
    bool m_stashValid;
    bool m_languageEditable;
};
