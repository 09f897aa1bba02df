#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AutoNumTextAdgC;
class SoftkeysAdgC;

// The first dialog of the set orientation (2190): orientation by backsight
// points with coordinates (1) or by an entered Hz (2). The choice closes the
// dialog; the program reads it.
class SorSelectDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2190;
    static constexpr std::int16_t SOFTKEY_BAR = 2191;
    static constexpr std::int16_t KEY_POINTS = 2192;
    static constexpr std::int16_t KEY_ENTERED_HZ = 2193;
    static constexpr std::int16_t POINTS_LINE = 2194;
    static constexpr std::int16_t ENTERED_HZ_LINE = 2195;
    static constexpr std::int32_t CHOICE_POINTS = 1;
    static constexpr std::int32_t CHOICE_ENTERED_HZ = 2;

    SorSelectDlgC();
    ~SorSelectDlgC() override;
    SorSelectDlgC(const SorSelectDlgC&) = delete;
    SorSelectDlgC& operator=(const SorSelectDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    std::int32_t getChoice() const { return m_choice; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onChoice(CommandC*& command);

    std::int32_t m_choice;
    DlgCmdC m_closeCommand;
    SoftkeysAdgC* m_softkeys;
    AutoNumTextAdgC* m_pointsLine;
    AutoNumTextAdgC* m_enteredHzLine;
};
