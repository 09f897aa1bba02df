#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AutoNumTextAdgC;
class FWUploadApplC;
class SoftkeysAdgC;

// The upload menu (18500): firmware (item 18501, softkey 18504) or
// languages (item 18502, softkey 18505), each after the stick was found.
class FWUploadMainDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 18500;
    static constexpr std::int16_t FIRMWARE_ITEM = 18501;
    static constexpr std::int16_t LANGUAGE_ITEM = 18502;
    static constexpr std::int16_t SOFTKEYS = 18503;
    static constexpr std::int16_t SOFTKEY_FIRMWARE = 18504;
    static constexpr std::int16_t SOFTKEY_LANGUAGES = 18505;
    // The file manager's name in its "not available" box.
    static constexpr TEXT_ID FILE_MANAGER_NAME = 27308;
    static constexpr std::int32_t FILE_MANAGER_VIEW_MODE = 15;

    explicit FWUploadMainDlgC(FWUploadApplC& application);
    ~FWUploadMainDlgC() override;
    FWUploadMainDlgC(const FWUploadMainDlgC&) = delete;
    FWUploadMainDlgC& operator=(const FWUploadMainDlgC&) = delete;

    void activate() override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    CommandC* onFirmware();
    CommandC* onLanguage();

    // True when the upload folder holds a usable package.
    static bool findFirmwarePackage(const std::u16string& folder);
    // 1 a usable package, 0 none but a file of one object of type 618
    // (a package for another version), -1 neither.
    static int findLanguagePackages(const std::u16string& folder);

private:
    // Asks for the stick until it is in (true) or the operator gives up.
    static bool waitForStick();

    UserCmdC m_command;
    AutoNumTextAdgC* m_firmwareItem;
    AutoNumTextAdgC* m_languageItem;
    SoftkeysAdgC* m_softkeys;
    FWUploadApplC& m_application;
};
