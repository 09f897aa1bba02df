#pragma once
#include "app/framework/SettingsServicesIC.h"

// The settings built in so far, in the slot the settings menu, the status
// bar and the main object reach them through: the common settings pages,
// the settings cache, the PIN locks, the communication and EDM settings, the
// calibration of the instrument errors, the system information and the
// firmware and language upload.
class SettingsServicesC : public SettingsServicesIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createSettingsCommonAppl(std::int32_t page) override;
    ApplicationC* createSysInfoAppl() override;
    ApplicationC* createCommunicationAppl() override;
    ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) override;
    ApplicationC* createEdmSetupApplWithoutHeightSync(std::int32_t first, std::int32_t second) override;
    void destroySettingsCache() override;
    ApplicationC* createTolerancePinAppl() override;
    ApplicationC* createCalibrationAppl() override;
    ApplicationC* createFirmwareUploadAppl() override;
    // option: escape allowed.
    DialogAdgC* createPinDialog(std::int16_t dialogId, std::int32_t mode, std::int32_t hideStatusIcons,
                                std::uint8_t option) override;
    DialogAdgC* createSystemPinDialog() override;
    bool runLaserPointerFailedBox() override;

private:
    static SettingsServicesC* s_instance;
};
