#include "starter/StarterKeyTableC.h"

#include <cctype>
#include <string>

void StarterKeyTableC::build()
{
    m_table.clear();
    for (int i = 0; i <= 9; ++i) {
        m_table[48 + i] = 1 + i;  // digits
        m_table[96 + i] = 1 + i;  // keypad digits
    }
    m_table[109] = 11;            // keypad minus
    m_table[110] = 12;            // keypad decimal point
    m_table[190] = 12;            // full stop
    for (int i = 0; i < 4; ++i)
        m_table[112 + i] = 14 + i; // function keys 1 to 4
    m_table[VK_F6] = SYSTEM_KEY;
    m_table[VK_F7] = USER_KEY_1;
    m_table[VK_F8] = USER_KEY_2;
    m_table[VK_F9] = TRIGGER_KEY;
    m_table[38] = 51;             // up
    m_table[40] = 52;             // down
    m_table[37] = 53;             // left
    m_table[39] = 54;             // right
    m_table[27] = 20;             // escape
    m_table[VK_RETURN] = 60;
    m_table[63] = 63;
}

DEVICE_KEY_CODE StarterKeyTableC::lookup(int virtualKey) const
{
    auto it = m_table.find(virtualKey);
    return it == m_table.end() ? NO_KEY : it->second;
}

bool StarterKeyTableC::telescopeStep(int virtualKey, bool fineDrive, double& dHzDeg, double& dVDeg)
{
    struct StepT
    {
        int vk;
        double hz; // in steps: -1, 0, +1
        double v;
        bool small;
    };
    // J L: Hz left, right; I K: V up (towards the zenith), down; F H and T G
    // the same in small steps, finer still with the fine drive on.
    static const StepT steps[] = {
        {'J', -1, 0, false}, {'L', 1, 0, false}, {'I', 0, -1, false}, {'K', 0, 1, false},
        {'F', -1, 0, true},  {'H', 1, 0, true},  {'T', 0, -1, true},  {'G', 0, 1, true},
    };
    for (const StepT& s : steps)
        if (s.vk == virtualKey)
        {
            const double step = !s.small ? TELESCOPE_COARSE_DEG : fineDrive ? TELESCOPE_FINE_DRIVE_DEG : TELESCOPE_FINE_DEG;
            dHzDeg = s.hz * step;
            dVDeg = s.v * step;
            return true;
        }
    return false;
}

int StarterKeyTableC::virtualKeyFromName(std::string_view name)
{
    std::string n;
    for (char c : name)
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return n[0];
    // Letters are their capital's virtual key.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return 'A' + (n[0] - 'a');
    if (n.size() == 3 && n.compare(0, 2, "kp") == 0 && n[2] >= '0' && n[2] <= '9')
        return 96 + (n[2] - '0');
    if (n.size() == 2 && n[0] == 'f' && n[1] >= '1' && n[1] <= '9')
        return 112 + (n[1] - '1');
    // F10 is the window's system key.
    if (n == "f10")
        return VK_SYSTEM;
    struct NamedT
    {
        const char* name;
        int vk;
    };
    static const NamedT names[] = {
        {"minus", 109}, {"-", 109},       {"kpminus", 109}, {"point", 190}, {"period", 190}, {".", 190},
        {"kppoint", 110}, {"question", 63}, {"?", 63},
        {"up", 38},     {"down", 40},     {"left", 37},   {"right", 39},   {"esc", 27},
        {"escape", 27}, {"enter", 13},    {"return", 13}, {"sys", VK_SYSTEM}, {"system", VK_SYSTEM},
    };
    for (const auto& e : names)
        if (n == e.name)
            return e.vk;
    // A number is a virtual-key code as it stands.
    if (!n.empty() && n.size() <= 3 && n.find_first_not_of("0123456789") == std::string::npos)
        return std::stoi(n);
    return NO_KEY;
}
