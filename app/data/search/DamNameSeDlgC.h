#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The name search of the export (dialog 14545): a name or its first letters,
// then the job list opened on it.
class DamNameSeDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14545;
    static constexpr std::int16_t TITLE = 14546;
    static constexpr std::int16_t NAME_FIELD = 14547;
    static constexpr std::int16_t SOFTKEYS = 14548;
    static constexpr std::int16_t SOFTKEY_BACK = 14549;
    static constexpr std::int16_t SOFTKEY_FIND = 14550;

    DamNameSeDlgC();
    ~DamNameSeDlgC() override;
    DamNameSeDlgC(const DamNameSeDlgC&) = delete;
    DamNameSeDlgC& operator=(const DamNameSeDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // The job list opened on the typed name, in place of the search.
    CommandC* find();

    const FixStringT& getTitle() const { return m_title; }
    FixStringT& name() { return m_name; }

private:
    FixStringT m_title;
    FixStringT m_name;
    UserCmdC m_softkeyCommand;
    SoftkeysAdgC* m_softkeys;
    TitleStringAdgC* m_titleAdget;
    StringAdgC* m_nameField;
};
