#pragma once
#include <cstdint>
#include <string>

#include "app/framework/UserDialogAdgC.h"

class CommandC;

// Base of the transfer dialogs (menu, import source, export, save-as): the
// key handling they share. A key goes to the focused field first; escape
// then runs the dialog's back action in place of whatever the field left;
// a command without target gets the dialog, and the dialog's own filter
// dispatches it by the adget it came from.
class TransferDialogC : public UserDialogAdgC
{
public:
    void handleEvent(EventC* event, CommandC*& command) override;

    // The folders the transfers use on the export memory.
    static constexpr const char16_t* JOBS_FOLDER = u"\\Jobs";
    static constexpr const char16_t* FORMATS_FOLDER = u"\\Formats";
    static constexpr const char16_t* CODES_FOLDER = u"\\Codes";
    static constexpr const char16_t* SYSTEM_FOLDER = u"\\System";

    // While the stick is missing the operator is asked to insert it (6420):
    // true when it is there (or the question was left otherwise), false
    // when the operator gave up.
    static bool waitForStick();
    // The folder is made when it does not exist; a folder that cannot be
    // made is left to the file manager's own report.
    static void ensureFolder(const std::u16string& path);
    // The export memory's root ("\Hard Disk" or "\Internal Memory").
    static std::u16string exportRoot();

protected:
    explicit TransferDialogC(std::int16_t dialogId);

    // Escape: the command that replaces what the field left (null: none).
    virtual CommandC* backAction() = 0;
    // Another key after the field had it; the command may be changed.
    virtual void onKey(std::int32_t /*keyCode*/, CommandC*& /*command*/) {}
    // Replaces the pending command.
    static void replace(CommandC*& command, CommandC* with);
};
