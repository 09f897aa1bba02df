#pragma once
#include <string>
#include <vector>

// The starter's command line ("--opt value" or "--opt=value").
//   --root DIR         instrument root (default: $ORLA_ROOT)
//   --scale N          whole-number window scale, 1 to 8 (default 3)
//   --headless         no window: keys and taps from the script, PNGs out
//   --script FILE      script of keys, taps and waits; "-" reads standard input
//   --screenshot FILE  PNG of the frame written at exit
//   --no-supervisor    the instrument in this process, without the relaunch
//                      after a forced restart (how the starter launches Orla_Instrument)
//   --ports-from-map   no simulator ports: the serial ports as the port map says
//   --help, --version
class StarterOptionsC
{
public:
    static constexpr int DEFAULT_SCALE = 3;
    static constexpr int MAX_SCALE = 8;

    // False with a message in error for anything it does not understand.
    bool parse(int argc, char** argv, std::string& error);
    static const char* usage();

    std::string root;
    int scale = DEFAULT_SCALE;
    bool headless = false;
    std::string script;
    std::string screenshot;
    bool help = false;
    bool version = false;
    bool portsFromMap = false;
    // Set on the instrument process that the starter launches (and relaunches).
    bool noSupervisor = false;
    // The arguments as given, for the relaunch.
    std::vector<std::string> given;
};
