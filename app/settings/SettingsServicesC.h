#pragma once
#include "app/framework/SettingsServicesIC.h"

// The settings built in so far, in the slot the settings menu, the status
// bar and the main object reach them through: the common settings pages and
// the settings cache. The system information, the communication and the EDM
// settings are not built in yet: they create nothing, and their callers
// show the "not available" box.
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
    void destroySettingsCache() override;

private:
    static SettingsServicesC* s_instance;
};
