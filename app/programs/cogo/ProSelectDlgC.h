#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AutoNumTextAdgC;
class ProApplC;
class ProDataC;
class SoftkeysAdgC;

// The point projection's menu (dialog 22010): a new base line, or project
// points on the line of this run or, after a question, on the last one kept.
class ProSelectDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22010;
    static constexpr std::int16_t NEW_LINE_ITEM = 22011;
    static constexpr std::int16_t PROJECT_ITEM = 22012;
    static constexpr std::int16_t SOFTKEY_BAR = 22013;
    static constexpr std::int16_t NEW_LINE_SOFTKEY = 22014;
    static constexpr std::int16_t PROJECT_SOFTKEY = 22015;

    explicit ProSelectDlgC(ProApplC* application);
    ~ProSelectDlgC() override;
    ProSelectDlgC(const ProSelectDlgC&) = delete;
    ProSelectDlgC& operator=(const ProSelectDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    void project(CommandC*& command);

    ProDataC* m_data;
    UserCmdC m_command;
    AutoNumTextAdgC* m_items[2];
    SoftkeysAdgC* m_softkeys;
};
