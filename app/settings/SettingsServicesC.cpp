/*
 * Builds the settings applications and dialogs behind SettingsServicesIC, so that callers need not
 * know the concrete classes. One provider object is kept here and registered in the interface's
 * slot; destroyInstance takes it out again. Each create method makes a new object per call and
 * keeps no pointer to it, so its lifetime is up to the receiver.
 */
#include "app/settings/SettingsServicesC.h"

#include "app/settings/CalApplC.h"
#include "app/settings/EdmSetupApplC.h"
#include "app/settings/EsuLasrDlgC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/settings/MenuCommunicationApplC.h"
#include "app/settings/MenuSettingsCommonApplC.h"
#include "app/settings/MenuSysInfoApplC.h"
#include "app/settings/MenuToolsMiningPinApplC.h"
#include "app/settings/MnuSystemPinDlgC.h"
#include "app/settings/PinDlgC.h"
#include "app/services/SettingsCacheC.h"

SettingsServicesC* SettingsServicesC::s_instance = nullptr;

void SettingsServicesC::installIfEmpty()
{
    if (SettingsServicesIC::instance() != nullptr)
        return;
    // The object may exist already if the slot was emptied since; it is then reused.
    if (s_instance == nullptr)
        s_instance = new SettingsServicesC();
    SettingsServicesIC::install(s_instance);
}

void SettingsServicesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is cleared before the delete so that it does not point to a dead object, and a
    // provider installed by others stays in place.
    if (SettingsServicesIC::instance() == s_instance)
        SettingsServicesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

ApplicationC* SettingsServicesC::createSettingsCommonAppl(std::int32_t page)
{
    return new MenuSettingsCommonApplC(page);
}

ApplicationC* SettingsServicesC::createSysInfoAppl()
{
    return new MenuSysInfoApplC();
}

ApplicationC* SettingsServicesC::createCommunicationAppl()
{
    return new MenuCommunicationApplC();
}

ApplicationC* SettingsServicesC::createEdmSetupAppl(std::int32_t programCode, std::int32_t mode)
{
    // The code is cut to eight bits: 255 passes unchanged, 256 would become 0.
    return new EdmSetupApplC(static_cast<std::uint8_t>(programCode), mode);
}

ApplicationC* SettingsServicesC::createEdmSetupApplWithoutHeightSync(std::int32_t programCode, std::int32_t mode)
{
    auto* application = new EdmSetupApplC(static_cast<std::uint8_t>(programCode), mode);
    // Set before the application is handed out, so the receiver gets it already switched.
    application->setReflectorHeightSync(false);
    return application;
}

bool SettingsServicesC::runLaserPointerFailedBox()
{
    EsuLasrDlgC box;
    box.run();
    // The box has finished by now; the result is true whatever happened in it.
    return true;
}

void SettingsServicesC::destroySettingsCache()
{
    SettingsCacheC::destroyInstance();
}

ApplicationC* SettingsServicesC::createTolerancePinAppl()
{
    return new MenuToolsMiningPinApplC();
}

ApplicationC* SettingsServicesC::createCalibrationAppl()
{
    return new CalApplC();
}

ApplicationC* SettingsServicesC::createFirmwareUploadAppl()
{
    return new FWUploadApplC();
}

DialogAdgC* SettingsServicesC::createPinDialog(std::int16_t dialogId, std::int32_t mode, std::int32_t hideStatusIcons,
                                               std::uint8_t option)
{
    auto* pin = new PinDlgC(dialogId, mode, hideStatusIcons != 0);
    pin->setEscapeAllowed(option != 0);
    return pin;
}

DialogAdgC* SettingsServicesC::createSystemPinDialog()
{
    return new MnuSystemPinDlgC();
}
