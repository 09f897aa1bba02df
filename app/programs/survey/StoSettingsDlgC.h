#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class SelectionListAdgC;
class SoftkeysAdgC;
class StakeOutApplC;
class StringAdgC;

// The stake-out settings (4470): how staked points are named (the target's
// id, or with the affix as prefix or suffix) and whether the stake-out beep
// is on. OK saves them (status 301, text 405, status 345), ESC leaves them;
// both return to the set-up.
class StoSettingsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4470;
    static constexpr std::int16_t MODE_LIST = 4471;
    static constexpr std::int16_t AFFIX = 4472;
    static constexpr std::int16_t BEEP_LIST = 4473;
    static constexpr std::int16_t SOFTKEYS = 4474;
    static constexpr std::int16_t KEY_OK = 4475;
    static constexpr TEXT_ID MODE_ID_ONLY = 71;
    static constexpr TEXT_ID MODE_PREFIX = 1445;
    static constexpr TEXT_ID MODE_SUFFIX = 1446;
    static constexpr TEXT_ID BEEP_ON = 70;
    static constexpr TEXT_ID BEEP_OFF = 71;

    explicit StoSettingsDlgC(StakeOutApplC* application);
    ~StoSettingsDlgC() override;
    StoSettingsDlgC(const StoSettingsDlgC&) = delete;
    StoSettingsDlgC& operator=(const StoSettingsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    virtual void onKey(EventC* event, CommandC*& command);

    std::int32_t getMode() const { return m_mode; }
    FixStringT& getAffix() { return m_affix; }
    bool isBeepOn() const { return m_beepOn; }

private:
    void applyMode();
    void onSettingsCommand(CommandC*& command);

    SelectionListAdgC* m_modeList;
    StringAdgC* m_affixField;
    SoftkeysAdgC* m_softkeys;
    SelectionListAdgC* m_beepList;
    std::int32_t m_mode;
    FixStringT m_affix;
    StoCmdC m_softkeyCommand;
    std::int32_t m_result;
    bool m_beepOn;
};
