#pragma once
#include <cstdint>

#include "app/framework/KeyCodes.h"

// Maps an instrument key code to the application key code and its character.
// Device codes without an application code give 0. The trigger keys take the
// function configured for them; without a numeric keyboard the digit, minus
// and point keys have no function (35).
void mapDeviceKeyCode(std::uint16_t deviceCode, std::int32_t& keyCode, char16_t& character);
