#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

class CommandC;
class DialogAdgC;

// The file manager: the operator's view of the removable memory and the
// file and folder picker of the transfers and the firmware upload. It keeps
// nothing of its own between runs: the caller sets the mode in the shared
// file list, starts it above itself and reads the result, the folder and
// the picked name from the list when it has ended. While an application
// runs above it, it holds its dialog.
class FileManagerApplC : public UserApplicationC
{
public:
    static constexpr std::int32_t MESSAGE_STICK_REMOVED = 19;
    static constexpr std::int32_t MESSAGE_STICK_REMOVED_FORMATS = 28;

    FileManagerApplC();
    ~FileManagerApplC() override;
    FileManagerApplC(const FileManagerApplC&) = delete;
    FileManagerApplC& operator=(const FileManagerApplC&) = delete;

    // The mode into the shared file list; called right after construction.
    static void setMode(std::int32_t mode);

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;
    virtual bool hasDialog() const;

    // Device messages 19 and 28: the stick went; the box, then the end.
    void onDeviceMessage(std::int32_t code, CommandC*& command);

private:
    void popAll();

    DialogAdgC* m_held;
};
