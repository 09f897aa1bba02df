#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class RoadApplC;
struct Road2DDataT;

// Base of the road 2D entry dialogs (chainage, curve, spiral): the user
// keys and FNC answer the alarm beep, ESC goes to the dialog before, and
// the adgets' user commands reach onCommand.
class Road2DEntryDlgC : public UserDialogAdgC
{
public:
    Road2DEntryDlgC(std::int16_t dialogId, RoadApplC* application);
    ~Road2DEntryDlgC() override;
    Road2DEntryDlgC(const Road2DEntryDlgC&) = delete;
    Road2DEntryDlgC& operator=(const Road2DEntryDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;

protected:
    // The dialog ESC leads back to (null: none).
    virtual DialogAdgC* createPrevious() = 0;
    // A question that must be answered: ESC only beeps.
    virtual bool beepsOnEscape() const { return false; }
    // A user command from the adget given; command is null on entry.
    virtual void onCommand(EventHandlerC* from, CommandC*& command) = 0;
    Road2DDataT* data() const;
    static void replaceBy(DialogAdgC* next, CommandC*& command);

    RoadApplC* m_application;
    UserCmdC m_command;
};
