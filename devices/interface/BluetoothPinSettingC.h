#pragma once
#include <string>

// The PIN the Bluetooth master module is started with. It is a setting of the
// instrument, kept in the registry under "HKEY_LOCAL_MACHINE\Security" as
// "BluetoothMasterPin", so it is not a constant of the program. When the
// setting is missing or unusable it is written with the factory default.
class BluetoothPinSettingC
{
public:
    static constexpr const char* FACTORY_DEFAULT = "4862";
    static constexpr size_t MAX_LENGTH = 16; // a Bluetooth PIN has 1 to 16 characters

    // The configured PIN: 1 to 16 digits, else the factory default.
    static std::string pin();
    // Keeps a PIN of 1 to 16 digits as the setting; false (nothing kept)
    // for anything else or when the registry refuses it.
    static bool store(const char* pin);
};
