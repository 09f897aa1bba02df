#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"

// The skeleton of the intersection-point road program's dialogs: a key is
// offered to the adgets first, then to onKey; a resulting command without
// a target gets the dialog as target and passes the dialog's filter, where
// the dialog's own answers (kind 1009) go to onCommand. A dialog leaves by
// a UserDlgCmdC with a dialog value (4 = back), which the application maps
// to its next state.
class RodDataDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int32_t VALUE_BACK = 4;

    explicit RodDataDlgC(std::int16_t dialogId);
    ~RodDataDlgC() override;
    RodDataDlgC(const RodDataDlgC&) = delete;
    RodDataDlgC& operator=(const RodDataDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

protected:
    // Escape, when the adgets produced nothing: back (dialog value 4).
    virtual void onKey(EventC* event, CommandC*& command);
    // The dialog's own answers (kind 1009); default: passed on unchanged.
    virtual void onCommand(CommandC*& command);
    // The adgets' user commands (kind 1000); default: on to the dialog's
    // own filter.
    virtual void onUserCommand(CommandC*& command);
    // Whether every owned adget is usable.
    virtual bool areAdgetsUsable() const { return true; }
    // Replaces the command with a new answer of this dialog with the value.
    void answer(CommandC*& command, std::int32_t dialogValue);
};
