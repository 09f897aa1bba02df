#pragma once
#include <cstdint>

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

// The values that must outlive the dialogs that use them: the start-up
// step flags of the main menu and what the point search remembers (its
// text, the job it searched, the program it was started for).
// The settings values of the settings dialogs join it with the settings.
// A lazily created singleton, deleted at shut-down.
class SettingsCacheC
{
public:
    static constexpr int SEARCH_TEXT_SIZE = 18;

    // Created on first use, with every flag clear.
    static SettingsCacheC* instance();
    static void destroyInstance();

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
    SettingsCacheC() = default;

    static SettingsCacheC* s_instance;

    StartupProgressT m_startFlags;
    char m_rememberedSearchText[SEARCH_TEXT_SIZE] = {};
    char m_rememberedSearchJob[SEARCH_TEXT_SIZE] = {};
    std::uint8_t m_searchKind = 0;
};
