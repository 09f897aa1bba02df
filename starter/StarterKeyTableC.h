#pragma once
#include <map>
#include <string_view>

// Instrument key code handed to the device services.
using DEVICE_KEY_CODE = int;

// The window's key table: the platform's virtual-key code of a host key to
// the instrument key it stands for. Keys without an entry have no code.
class StarterKeyTableC
{
public:
    static constexpr int NO_KEY = 0;
    static constexpr int VK_RETURN = 13;
    static constexpr int VK_F6 = 117;
    static constexpr int VK_F7 = 118;
    static constexpr int VK_F8 = 119;
    // F9 stands for the trigger key on the instrument's side (its function
    // comes from the instrument's settings).
    static constexpr int VK_F9 = 120;
    static constexpr DEVICE_KEY_CODE TRIGGER_KEY = 32;
    static constexpr DEVICE_KEY_CODE SYSTEM_KEY = 59;
    // The two user keys.
    static constexpr DEVICE_KEY_CODE USER_KEY_1 = 56;
    static constexpr DEVICE_KEY_CODE USER_KEY_2 = 62;
    // Not a virtual key: names the host key that acts as the system key.
    static constexpr int VK_SYSTEM = -59;

    // Builds the table.
    void build();
    // The instrument key of a virtual key; NO_KEY without an entry.
    DEVICE_KEY_CODE lookup(int virtualKey) const;
    std::size_t size() const { return m_table.size(); }

    // The host keys that turn the simulated telescope (keys the instrument
    // has no use for): true with the turn in degrees for such a key. With
    // the fine drive on, the small steps shrink to TELESCOPE_FINE_DRIVE_DEG,
    // under a millimetre at 200 m, as a real instrument's fine drive turns.
    static constexpr double TELESCOPE_COARSE_DEG = 5.0;
    static constexpr double TELESCOPE_FINE_DEG = 0.05;
    static constexpr double TELESCOPE_FINE_DRIVE_DEG = 0.0002;
    static bool telescopeStep(int virtualKey, bool fineDrive, double& dHzDeg, double& dVDeg);
    // The host key that switches the fine drive on and off (D).
    static constexpr int VK_FINE_DRIVE = 'D';

    // Virtual key of a key name of a script ("5", "kp5", "minus", "point",
    // "enter", "esc", "up", "f1", "f6", "f10", "sys", "?", a letter "a" to
    // "z", ...) or of a
    // number up to 999 (taken as a virtual-key code); NO_KEY for an unknown
    // name.
    static int virtualKeyFromName(std::string_view name);

private:
    std::map<int, DEVICE_KEY_CODE> m_table;
};
