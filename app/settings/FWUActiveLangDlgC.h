#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/upload/LanguageEntryT.h"

class FWUploadApplC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The choice of the language that becomes current after a firmware upload
// with several language packages (18580): the arrows step through the
// chosen packages.
class FWUActiveLangDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 18580;
    static constexpr std::int16_t LIST = 18581;
    static constexpr std::int16_t SOFTKEYS = 18582;
    static constexpr std::int16_t SOFTKEY_BACK = 18583;
    static constexpr std::int16_t SOFTKEY_CONFIRM = 18584;
    static constexpr int NAME_CHARS = 16;

    FWUActiveLangDlgC(FWUploadApplC& application, const std::vector<LanguageEntryT>& entries);
    ~FWUActiveLangDlgC() override;
    FWUActiveLangDlgC(const FWUActiveLangDlgC&) = delete;
    FWUActiveLangDlgC& operator=(const FWUActiveLangDlgC&) = delete;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // To the previous or next chosen entry, round at the ends.
    void step(bool forward);
    CommandC* onConfirm();

    std::size_t getShownIndex() const { return m_shown; }
    const FixStringT& getShownName() const { return m_name; }

private:
    void showEntry();

    UserCmdC m_command;
    FixStringT m_name;
    SelectionListAdgC* m_list;
    SoftkeysAdgC* m_softkeys;
    FWUploadApplC& m_application;
    std::vector<LanguageEntryT> m_entries;
    std::size_t m_shown;
    bool m_firstActivation;
};
