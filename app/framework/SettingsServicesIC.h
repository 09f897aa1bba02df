#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;

// The settings applications that taps on the status bar and the menus
// start, the PIN dialogs, and the settings cache. Installed by the settings; without them a tap starts
// nothing.
class SettingsServicesIC
{
public:
    virtual ~SettingsServicesIC() = default;
    // New applications, owned by the caller; null when none can be made.
    virtual ApplicationC* createSettingsCommonAppl(std::int32_t page) = 0;
    virtual ApplicationC* createSysInfoAppl() = 0;
    virtual ApplicationC* createCommunicationAppl() = 0;
    virtual ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) = 0;
    // The same EDM settings with the reflector heights left alone when the
    // target kind changes (their sync option cleared before the start), for
    // a program that keeps its own heights; null (the default) while the
    // settings are not built in.
    virtual ApplicationC* createEdmSetupApplWithoutHeightSync(std::int32_t, std::int32_t) { return nullptr; }
    // Deletes the settings cache singleton (shut-down).
    virtual void destroySettingsCache() = 0;

    // The applications and dialogs of the tools menu and the start-up PIN,
    // new objects owned by the caller; null (the default) while they are
    // not built in.
    virtual ApplicationC* createCalibrationAppl() { return nullptr; }
    virtual ApplicationC* createFirmwareUploadAppl() { return nullptr; }
    virtual ApplicationC* createTolerancePinAppl() { return nullptr; }
    // The start-up PIN entry: it closes with a UserDlgCmdC aimed at itself,
    // dialog value 10 when the PIN was accepted, 1 when the lock is blocked,
    // 13 when the operator gave up; option as PinDlgC::setOption.
    virtual DialogAdgC* createPinDialog(std::int16_t, std::int32_t, std::int32_t, std::uint8_t) { return nullptr; }
    // The dialog that sets the start-up PIN (1690).
    virtual DialogAdgC* createSystemPinDialog() { return nullptr; }
    // Runs the box of a laser pointer that cannot be switched (1920)
    // modally; false when it is not built in.
    virtual bool runLaserPointerFailedBox() { return false; }

    DUNV_PROVIDER_SLOT(SettingsServicesIC)
};
