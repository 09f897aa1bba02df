#pragma once
#include <cstdint>

// The code the instrument writes as the tolerance PIN when the PIN is
// (re)armed. It is a setting of the instrument, kept in the registry under
// "HKEY_LOCAL_MACHINE\Security" as "DefaultTolerancePin", so a service
// organisation can give its instruments their own code. When the setting is
// missing it is created with the factory default.
class TolerancePinSettingC
{
public:
    static constexpr std::uint32_t FACTORY_DEFAULT = 907318;
    static constexpr std::uint32_t MAX_CODE = 999999; // six digits

    // The configured code; the factory default when the setting is missing or
    // holds no six-digit code.
    static std::uint32_t defaultCode();
};
