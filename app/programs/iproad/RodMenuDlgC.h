#pragma once
#include <cstdint>

#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"

class AutoNumTextAdgC;
class SoftkeysAdgC;

// A menu of the intersection-point road program: numbered entries and a
// softkey bar, an entry and its softkey doing the same. A choice stores its
// selection index and ends the menu with dialog value 10; softkeys without
// a function take their command and drop it.
class RodMenuDlgC : public RodDataDlgC
{
public:
    static constexpr std::int32_t VALUE_CHOSEN = 10;
    // Selection index of a softkey that does nothing.
    static constexpr std::int32_t NO_FUNCTION = -1;
    static constexpr int MAX_ENTRIES = 4;
    static constexpr int MAX_SOFTKEYS = 8;

    // A softkey, the entry that does the same (0: none) and its selection
    // index (NO_FUNCTION: none).
    struct ChoiceT
    {
        std::int16_t softkey;
        std::int16_t entry;
        std::int32_t index;
    };

    ~RodMenuDlgC() override;

    std::int32_t getSelection() const { return m_selection; }

protected:
    // The choices in the order of the bar; the entries in the order given.
    RodMenuDlgC(std::int16_t dialogId, std::int16_t softkeyBar, std::int16_t commandDialogId,
                const ChoiceT* choices, int choiceCount, const std::int16_t* entries, int entryCount);
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;
    // Runs before a choice is passed on (the main menu's notice box).
    virtual void beforeChoice(std::int16_t) {}

private:
    UserDlgCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    AutoNumTextAdgC* m_entries[MAX_ENTRIES];
    ChoiceT m_choices[MAX_SOFTKEYS];
    int m_choiceCount;
    int m_entryCount;
    std::int32_t m_selection;
};
