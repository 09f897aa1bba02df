#include "starter/StarterOptionsC.h"

#include <cstdlib>

const char* StarterOptionsC::usage()
{
    return "usage: Orla_Starter [--root DIR] [--scale N] [--headless] [--script FILE|-] [--screenshot FILE.png] [--ports-from-map]\n"
           "  --root DIR         instrument root (default: $ORLA_ROOT)\n"
           "  --scale N          window scale, a whole number from 1 to 8 (default 3)\n"
           "  --headless         no window; keys and taps come from the script\n"
           "  --script FILE      one command a line: a key name or code, 'down KEY', 'up KEY',\n"
           "                     'tap X Y', 'wait MS', 'screenshot FILE.png', 'quit'; '-' reads stdin\n"
           "  --screenshot FILE  PNG of the frame written at exit\n"
           "  --ports-from-map   leave the serial ports to the port map (no simulator ports)\n";
}

bool StarterOptionsC::parse(int argc, char** argv, std::string& error)
{
    auto value = [&](int& i, std::string& out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--instance") {
            instance = true;
            continue;
        }
        given.push_back(a);
        if (a == "--root") {
            if (!value(i, root))
                return false;
            given.push_back(root);
        } else if (a == "--scale") {
            std::string s;
            if (!value(i, s))
                return false;
            given.push_back(s);
            char* end = nullptr;
            long n = std::strtol(s.c_str(), &end, 10);
            if (s.empty() || *end != '\0' || n < 1 || n > MAX_SCALE) {
                error = "--scale takes a whole number from 1 to 8, not '" + s + "'";
                return false;
            }
            scale = static_cast<int>(n);
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            if (!value(i, script))
                return false;
            given.push_back(script);
        } else if (a == "--screenshot") {
            if (!value(i, screenshot))
                return false;
            given.push_back(screenshot);
        } else if (a == "--ports-from-map") {
            portsFromMap = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (root.empty()) {
        const char* env = std::getenv("ORLA_ROOT");
        if (env)
            root = env;
    }
    if (root.empty() && !help) {
        error = "no instrument root: give --root DIR";
        return false;
    }
    return true;
}
