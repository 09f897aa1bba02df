#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One line of a starter script: a key name or code (pressed and released),
// "key KEY", "down KEY", "up KEY", "tap X Y", "wait MS",
// "screenshot FILE.png", "quit", "message CODE" (a device message, 1 to 37,
// as the device services post it), "language FILE.lay" (the device services
// switch the configured language and post "language changed"); blank lines
// and lines starting with '#' do nothing. "up", "down", "left" and "right"
// alone are the arrow keys.
class StarterScriptC
{
public:
    enum KindT
    {
        NOTHING,
        KEY,
        KEY_DOWN,
        KEY_UP,
        TAP,
        WAIT,
        SCREENSHOT,
        QUIT,
        MESSAGE,
        LANGUAGE,
        BAD,
    };

    static constexpr long MAX_WAIT_MS = 600000;

    struct StepT
    {
        KindT kind = NOTHING;
        int virtualKey = 0;
        int x = 0;
        int y = 0;
        std::uint32_t ms = 0;
        std::string path;
        // For BAD: what is wrong with the line.
        std::string error;
    };

    // BAD, with the reason in error, for a line it does not understand.
    static StepT parseLine(std::string_view line);
};
