#pragma once
#include <cstdint>

// "\Internal Memory\System\WIFIInfo.sys": the WiFi networks joined, so they
// can be joined again. A 3-digit header ("%03d", the index of the record
// saved last), then 50-byte records: the SSID (30 bytes, zero-filled, at most
// 29 characters) and the password (20 bytes, at most 19 characters).
//
// The passwords are the user's secrets: the file is readable by its owner
// only, nothing here traces them, and a password leaves only into the
// buffer of the caller that asked for it.
class WifiInfoFileC
{
public:
    static constexpr const char16_t* PATH = u"\\Internal Memory\\System\\WIFIInfo.sys";
    static constexpr uint32_t HEADER_SIZE = 3;
    static constexpr uint32_t RECORD_SIZE = 50;
    static constexpr uint32_t SSID_SIZE = 30;
    static constexpr uint32_t PASSWORD_SIZE = 20;

    // Rewrites the record of the SSID (exact comparison) or appends one.
    // False when the file cannot be opened or written, or when the SSID (1 to
    // 29 characters) or the password (at most 19) does not fit its field:
    // a cut password would be saved wrong and fail every later join.
    static bool save(const char* ssid, const char* password);
    // Copies the stored password of the SSID into password (20 bytes, when
    // given); false when not found or no file.
    static bool check(const char* ssid, char* password);
};
