#pragma once
#include <cstdint>

#include "app/framework/CommonServicesIC.h"
#include "app/services/TiltStateT.h"

// The common services as the main object uses them: prism type and
// constant, the tilt-state snapshot of the start-up and the shared token.
// The compensator check, the point-id restore, the remote report, the
// code-list clean-up, the distance measurement and the free point id belong
// to services not built yet and act as their callers do without a provider.
class CommonServicesC : public CommonServicesIC
{
public:
    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    static void destroyInstance();

    bool checkCompensatorInRange(bool ask) override;
    void clearReflectorHeightInRl(bool clear) override;
    void matchPrismTypeToEdmMode() override;
    // The option is the skip flag: non-zero writes nothing.
    void setUserPrismConstant(double value, std::int32_t option) override;
    void syncPrismConstant() override;
    void restorePointIdFromJob() override;
    void reportPoolChangeToRemote(std::uint16_t entryId) override;
    bool isSharedTokenHeld() override;
    void readTiltState() override;
    void destroyCodeListManager() override;
    // No distance without the measurement wrappers.
    bool runDistanceMeasurement(std::uint8_t programCode) override;
    // The running (mode 0, text 11) or individual (mode 1, text 910) id as it
    // stands, not advanced.
    void findNextFreePointId(char (&buffer)[18], std::int32_t mode, std::int32_t checkMode) override;

    const TiltStateT& getStartupTiltState() const { return m_tiltState; }

private:
    static CommonServicesC* s_instance;

    TiltStateT m_tiltState;
};
