#pragma once
#include <cstdint>

class RequestTableC;

// The "%F1Q," ids 30001 to 30023 and 88888 that serve an update over a
// remote channel: the update parameters, the battery check, the restart,
// the flash-disk erase, the EDM's line speed, the copy of the update check
// file, device messages and key presses for the user interface, the
// Bluetooth switch and the copy of a data-flash range to the USB stick.
class UpdateRequestsC
{
public:
    // Waits of the handlers (on the current clock).
    static constexpr uint32_t RESTART_DELAY_MS = 500;
    static constexpr uint32_t EDM_SPEED_WAIT_MS = 1500;
    static constexpr uint32_t BLUETOOTH_WAIT_MS = 1000;
    // The battery level below which an update is refused, and its code.
    static constexpr short BATTERY_LOW = 3;
    static constexpr int RC_BATTERY_LOW = 29960;
    static constexpr int RC_ERASE_FAILED = 29959;

    static constexpr const char16_t* UPDATE_CHECK_FILE = u"\\Hard Disk\\UpdateCheck.TXT";
    static constexpr const char16_t* UPDATE_CHECK_FOLDER = u"\\Internal Memory\\";
    static constexpr const char16_t* STICK_FOLDER = u"\\Hard Disk";
    static constexpr const char16_t* DATA_FLASH_FOLDER = u"\\Hard Disk\\System";
    static constexpr const char16_t* DATA_FLASH_COPY = u"\\Hard Disk\\System\\dataflash.bin";

    // Adds the 17 entries to the table.
    static void addTo(RequestTableC& table);

    // The update parameter an id set (30001, 30002, 30009, 30012, 30017,
    // 30018, 30019), 0 until set and for any other id. Kept for the update
    // that follows; nothing in the device services reads them.
    static uint32_t parameter(int32_t id);
    // Back to 0 (tests).
    static void resetParameters();
};
