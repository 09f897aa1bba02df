#pragma once
#include <cstdint>

// Holds the statuses a serial transfer changes: serial transfer active
// (188), compensator mode (173) and Hz direction (171) are saved when the
// guard is made and written back when it goes. While it lives, the table of
// pending changes holds 173's saved value, so a settings dialog that applies
// its changes during the transfer does not leave the compensator off, and
// the main loop's idle refresh is suspended.
class HandleRS232C
{
public:
    HandleRS232C();
    ~HandleRS232C();
    HandleRS232C(const HandleRS232C&) = delete;
    HandleRS232C& operator=(const HandleRS232C&) = delete;

    // 1: transfer active and compensator off; any other flag: inactive and
    // compensator on.
    void setOnline(int flag);

private:
    std::int16_t m_active = 0;
    std::int16_t m_compensator = 0;
    std::int16_t m_direction = 0;
};
