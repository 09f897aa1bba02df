#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

class CommandC;

// Firmware and language upload from the stick. The transfer mode word of
// the shared file list, which the file manager also sets, tells it what to
// open whenever it starts: the package list in firmware or language mode,
// the upload of the file the file manager picked, or the upload menu. It
// returns to its menu by replacing itself with a new upload application.
class FWUploadApplC : public UserApplicationC
{
public:
    // The transfer mode word.
    enum TransferModeT : std::int32_t
    {
        MODE_FIRMWARE = 7,
        MODE_LANGUAGES = 8,
        MODE_MENU = 9,
        MODE_PICKED_FILE = 10,
    };
    static constexpr std::int32_t USB_REMOVED_MESSAGE = 19;

    FWUploadApplC();
    ~FWUploadApplC() override;
    FWUploadApplC(const FWUploadApplC&) = delete;
    FWUploadApplC& operator=(const FWUploadApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasCurrentDialog() const;

    // The shared list's word (the list made for the upload when none exists).
    static std::int32_t getTransferMode();
    static void setTransferMode(std::int32_t mode);
    // Transfer mode 9 and the command that replaces the running upload by a
    // new one on its menu.
    static CommandC* backToMenuCommand();

private:
    void onDeviceMessage(std::int32_t code, CommandC*& command);
    void popAll();
};
