#pragma once
#include <cstdint>

// The code that opens the power-information reset. It is a setting of the
// instrument, kept in the registry under "HKEY_LOCAL_MACHINE\Security" as
// "ServiceAccessCode", so a service organisation can give its instruments a
// code of their own; the registry file is the owner's alone. When the
// setting is missing it is created with the factory default. Read when the
// operator confirms a code, never traced.
class ServiceAccessCodeSettingC
{
public:
    static constexpr std::uint32_t FACTORY_DEFAULT = 315062;
    static constexpr std::uint32_t MAX_CODE = 999999; // six digits

    // The configured code; the factory default when the setting is missing or
    // holds no six-digit code.
    static std::uint32_t code();
};
