#pragma once
#include <cstdint>

#include "app/framework/DialogStackT.h"
#include "app/framework/QelmExport.h"
#include "app/framework/EventHandlerC.h"

class DialogAdgC;

// An application: owns a stack of dialogs, the topmost of which is shown,
// active and the application's next handler.
// Exported, with its base, so that an application made outside the library
// (the point search's test double) can be started above a program.
class QELM_API ApplicationC : public EventHandlerC
{
public:
    ApplicationC();
    // Deletes every dialog still stacked, without hiding or deactivating it.
    ~ApplicationC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    // A dialog command gets this application as its executor.
    void filterCommand(CommandC*& command) override;
    // Default: true when no dialog is stacked or the topmost one has its widget.
    virtual bool start();
    // Default: cuts the chain below the application when a dialog is stacked.
    virtual bool stop();
    virtual bool isTopDialogUsable() const;

    DialogAdgC* getTopDialog() const { return m_dialogs.getTop(); }
    // True when the dialog was opened (then owned by the application).
    bool pushDialog(DialogAdgC* dialog);
    // The closed dialog, which the caller deletes, or null.
    DialogAdgC* popDialog();
    // Pops the topmost dialog, pushes the given one when not null, and
    // returns the popped one.
    DialogAdgC* replaceTopDialog(DialogAdgC* dialog);
    bool hasDialog(std::int16_t dialogId) const;
    // True when this very dialog object is on the stack.
    bool holdsDialog(const DialogAdgC* dialog) const;
    const DialogStackT& getDialogStack() const { return m_dialogs; }

private:
    void makeTopCurrent();

    DialogStackT m_dialogs;
};
