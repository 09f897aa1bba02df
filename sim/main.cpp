#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/InstrumentRoot.h"
#include "platform/PseudoTerminalC.h"
#include "platform/Text.h"
#include "sim/InstrumentSimC.h"

namespace
{
const char* const USAGE = "usage: instrument_sim [--root DIR] [--help | --version]   (default root: $ORLA_ROOT)\n";
}

// The simulator on its own: makes the ports, prints where they are and serves
// until interrupted. The instrument then runs with its ports left to the port
// map.
int main(int argc, char** argv)
{
    std::string root;
    if (const char* env = std::getenv("ORLA_ROOT"))
        root = env;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("instrument_sim %s\n", ORLA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::printf("%sThe simulated instrument's ports: prints their paths and serves until interrupted.\n", USAGE);
            return 0;
        }
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
        {
            root = argv[++i];
        }
        else if (std::strncmp(argv[i], "--root=", 7) == 0)
        {
            root = argv[i] + 7;
        }
        else
        {
            std::fprintf(stderr, "instrument_sim: unknown option '%s'\n%s", argv[i], USAGE);
            return 2;
        }
    }
    if (root.empty())
    {
        std::fprintf(stderr, "instrument_sim: no instrument root: give --root DIR\n");
        return 2;
    }
    plat::Rc rc = plat::setInstrumentRoot(root);
    if (rc != plat::Rc::Ok)
    {
        std::fprintf(stderr, "instrument_sim: root %s: %s\n", root.c_str(), plat::rcName(rc));
        return 1;
    }
    plat::blockTerminationSignals();
    InstrumentSimC sim;
    rc = sim.start();
    if (rc != plat::Rc::Ok)
    {
        std::fprintf(stderr, "instrument_sim: cannot make the ports: %s\n", plat::rcName(rc));
        return 1;
    }
    for (const InstrumentSimC::PortT& p : sim.ports())
        std::printf("%-6s instrument %s%s%s\n", plat::utf16ToUtf8(p.name).c_str(), p.devicePath.c_str(),
                    p.clientPath.empty() ? "" : "  client ", p.clientPath.c_str());
    std::fflush(stdout);
    plat::waitForTerminationSignal();
    sim.stop();
    return 0;
}
