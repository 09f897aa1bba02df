/*
 * Declares the method menu, whose ids and choice values are public so that an owner can interpret
 * the result. The dialog owns its adgets and hands out the selected index through getChoice after
 * its command has gone up.
 */
#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class AutoNumTextAdgC;
class ChineseOffsetMeasureApplC;
class SoftkeysAdgC;

// The offsets program's choice of method (dialog 31500), by numbered line
// or softkey: angle, single distance, hidden point, cylinder, plane. The
// choice goes up to the program with dialog value 10.
class SelectMethodDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31500;
    static constexpr std::int16_t LINE_ANGLE = 31501;
    static constexpr std::int16_t LINE_SINGLE_DISTANCE = 31502;
    static constexpr std::int16_t LINE_HIDDEN_POINT = 31503;
    static constexpr std::int16_t LINE_CYLINDER = 31504;
    // The plane's line and softkey ids lie outside the run of the others, so a choice can't be
    // computed from an id by subtraction.
    static constexpr std::int16_t LINE_PLANE = 31579;
    static constexpr std::int16_t SOFTKEY_BAR = 31505;
    static constexpr std::int16_t KEY_ANGLE = 31506;
    static constexpr std::int16_t KEY_SINGLE_DISTANCE = 31507;
    static constexpr std::int16_t KEY_HIDDEN_POINT = 31508;
    static constexpr std::int16_t KEY_CYLINDER = 31509;
    static constexpr std::int16_t KEY_PLANE = 31580;
    // The CHOICE_ values serve as array indexes and must stay 0 to CHOICES - 1 without gaps.
    static constexpr std::int32_t CHOICE_ANGLE = 0;
    static constexpr std::int32_t CHOICE_SINGLE_DISTANCE = 1;
    static constexpr std::int32_t CHOICE_HIDDEN_POINT = 2;
    static constexpr std::int32_t CHOICE_CYLINDER = 3;
    static constexpr std::int32_t CHOICE_PLANE = 4;
    static constexpr int CHOICES = 5;

    explicit SelectMethodDlgC(ChineseOffsetMeasureApplC* application);
    ~SelectMethodDlgC() override;
    // Copying is barred because the destructor deletes the adgets, and a copy would delete them a
    // second time.
    SelectMethodDlgC(const SelectMethodDlgC&) = delete;
    SelectMethodDlgC& operator=(const SelectMethodDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Reads CHOICE_ANGLE until a choice is made, so the value means something only after the
    // dialog has sent its command.
    std::int32_t getChoice() const { return m_choice; }
    ChineseOffsetMeasureApplC* getApplication() const { return m_app; }

private:
    // Kept for getApplication and not deleted here.
    ChineseOffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    // Owned, and indexed by the CHOICE_ values.
    AutoNumTextAdgC* m_lines[CHOICES];
    SoftkeysAdgC* m_softkeys;
    std::int32_t m_choice;
};
