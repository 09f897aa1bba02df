#pragma once
#include <cstdint>

// Reads one device key (waiting up to timeoutMs) and maps it to the
// application key code and character; the device result code is answered.
// While a key sequence is recorded the key is recorded first; the key that
// ends the recording comes out as 36.
short devGetKey(long timeoutMs, std::int32_t& keyCode, char16_t& character);
