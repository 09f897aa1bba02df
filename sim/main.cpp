/*
 * Runs the simulated instrument as a process of its own. The command line, the root and the
 * instance locks are checked before the simulator starts, so a refused start leaves existing ports
 * alone. Afterwards the main thread only waits for a termination signal, while a detached thread
 * hands lines from standard input to the radio module's peers or to the telescope. Both threads
 * reach the board and the radio through two pointers guarded by boardLock, which are cleared
 * before the simulator stops.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/PseudoTerminalC.h"
#include "platform/Text.h"
#include "sim/InstrumentSimC.h"

namespace
{
const char* const USAGE = "usage: instrument_sim [--root DIR] [--scene FILE] [--help | --version]   (default root: $ORLA_ROOT)\n"
                          "Exit codes: 0 ended, 1 the root or the ports cannot be used, 2 a bad command line or scene,\n"
                          "3 an instrument already runs on the root (its ports are left alone).\n";
const char* const COMMANDS =
    "Scene: --scene FILE, else <root>/sim/scene.txt when it exists, else the built-in scene\n"
    "(format: sim/README.md).\n"
    "The telescope, one command a line on standard input:\n"
    "  aim ID [1|2]     at a target of the scene, in face I (default) or face II\n"
    "  aim HZ V         at circle readings in degrees (V a zenith angle; above 180: face II)\n"
    "  turn DHZ DV      by these many degrees\n"
    "  setup ID         carries the instrument to that set-up of the scene (the pose stays on the circle)\n"
    "  pose             prints the telescope's circle readings in degrees\n"
    "The radio module's peers (<root>/ports/BLE, <root>/ports/TCP):\n"
    "  ble disconnect   the phone leaves\n"
    "  tcp close        the TCP client on link 0 closes\n";
// Commands and answers are in degrees, the board's angles in radians: multiply on the way in,
// divide on the way out. 90 degrees become about 1.5708.
constexpr double DEGREE = 3.14159265358979323846 / 180.0;

// One telescope command; the answer (or the error) goes to standard output.
void telescopeCommand(SimMainBoardC& board, const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    // A blank line is ignored without an answer.
    if (!(words >> verb))
        return;
    std::string a, b, rest;
    words >> a >> b >> rest;
    char* end1 = nullptr;
    char* end2 = nullptr;
    double x = std::strtod(a.c_str(), &end1);
    double y = std::strtod(b.c_str(), &end2);
    // strtod must consume each whole word, so "12x" is no number. Empty words are tested apart,
    // since for them the end pointer also stands on the terminating zero. A fourth word in rest
    // spoils the match.
    bool twoNumbers = !a.empty() && !b.empty() && *end1 == '\0' && *end2 == '\0' && rest.empty();
    // The numeric form is tried first: "aim 7 2" means circle readings of 7 and 2 degrees even if
    // a target has the ID 7, while "aim 7" looks for that target.
    if (verb == "aim" && twoNumbers)
    {
        board.aim(x * DEGREE, y * DEGREE);
    }
    else if (verb == "aim" && !a.empty() && rest.empty() && (b.empty() || b == "1" || b == "2"))
    {
        if (!board.aimAtTarget(a, b == "2"))
        {
            std::printf("error: no target %s in the scene\n", a.c_str());
            std::fflush(stdout);
            return;
        }
    }
    else if (verb == "setup" && !a.empty() && b.empty() && rest.empty())
    {
        if (!board.moveToSetup(a))
        {
            std::printf("error: no setup %s in the scene\n", a.c_str());
            std::fflush(stdout);
            return;
        }
    }
    else if (verb == "turn" && twoNumbers)
    {
        board.turn(x * DEGREE, y * DEGREE);
    }
    else if (verb != "pose" || !a.empty())
    {
        std::printf("error: not understood: %s\n", line.c_str());
        std::fflush(stdout);
        return;
    }
    // Reached by a plain "pose" and after each successful move, so an accepted command is answered
    // with the resulting pose; the failures above have returned already.
    double hz = 0.0, v = 0.0;
    board.pose(hz, v);
    std::printf("pose %.6f %.6f\n", hz / DEGREE, v / DEGREE);
    std::fflush(stdout);
}
} // namespace

// The simulator on its own: makes the ports, prints where they are and serves
// until interrupted. The instrument then runs with its ports left to the port
// map.
int main(int argc, char** argv)
{
    std::string root;
    std::string scenePath;
    if (const char* env = std::getenv("ORLA_ROOT"))
        root = env;
    // Options override the environment, and a repeated option's last value wins. Arguments are
    // taken in order, so --help or --version ends the run as soon as it is met.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("instrument_sim %s\n", ORLA_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::printf("%sThe simulated instrument's ports: prints their paths and serves until interrupted.\n%s",
                        USAGE, COMMANDS);
            return 0;
        }
        // The next argument is taken as the value whatever it looks like. As the last word,
        // "--root" has no value and ends in the unknown-option branch with code 2.
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
        {
            root = argv[++i];
        }
        else if (std::strncmp(argv[i], "--root=", 7) == 0)
        {
            root = argv[i] + 7;
        }
        else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
        {
            scenePath = argv[++i];
        }
        else if (std::strncmp(argv[i], "--scene=", 8) == 0)
        {
            scenePath = argv[i] + 8;
        }
        else
        {
            std::fprintf(stderr, "instrument_sim: unknown option '%s'\n%s", argv[i], USAGE);
            return 2;
        }
    }
    // Also catches an empty value, as from "--root=".
    if (root.empty())
    {
        std::fprintf(stderr, "instrument_sim: no instrument root: give --root DIR\n");
        return 2;
    }
    // Comes before the lock check, which builds its paths from plat::instrumentRoot().
    plat::Rc rc = plat::setInstrumentRoot(root);
    if (rc != plat::Rc::Ok)
    {
        std::fprintf(stderr, "instrument_sim: root %s: %s\n", root.c_str(), plat::rcName(rc));
        return 1;
    }
    // An instrument on the root owns its port map and published links: a
    // second simulator would replace them and, on its end, delete them.
    for (const char* lock : {plat::STARTER_LOCK_FILE, plat::INSTRUMENT_LOCK_FILE})
    {
        if (plat::InstanceLockC::heldElsewhere(plat::instrumentRoot() + "/" + lock))
        {
            std::fprintf(stderr,
                         "instrument_sim: an instrument is already running on %s; not starting a simulator beside it "
                         "(its ports and links stay as they are)\n",
                         plat::instrumentRoot().c_str());
            return 3;
        }
    }
    // A new thread inherits its creator's signal mask, so this must precede the threads started
    // from here on; the signal is then left for the wait at the end.
    plat::blockTerminationSignals();
    InstrumentSimC sim;
    if (!scenePath.empty())
    {
        // Loaded before the start, so that an unreadable scene ends with code 2 before ports are
        // made.
        SimSceneC scene;
        std::string error;
        if (!scene.load(scenePath, error))
        {
            std::fprintf(stderr, "instrument_sim: scene %s: %s\n", scenePath.c_str(), error.c_str());
            return 2;
        }
        rc = sim.start(scene);
    }
    else
    {
        rc = sim.start();
    }
    if (rc != plat::Rc::Ok)
    {
        if (!sim.sceneError().empty())
            std::fprintf(stderr, "instrument_sim: scene %s\n", sim.sceneError().c_str());
        else
            std::fprintf(stderr, "instrument_sim: cannot make the ports: %s\n", plat::rcName(rc));
        return 1;
    }
    // Nothing in this process switches the radio modules: they stay powered,
    // their ports made before the list below.
    if (!sim.powerRadios())
    {
        std::fprintf(stderr, "instrument_sim: cannot make the radio modules' ports\n");
        return 1;
    }
    for (const InstrumentSimC::PortT& p : sim.ports())
        std::printf("%-6s instrument %s%s%s\n", plat::utf16ToUtf8(p.name).c_str(), p.devicePath.c_str(),
                    p.clientPath.empty() ? "" : "  client ", p.clientPath.c_str());
    // Standard output to a pipe is block-buffered; without the flush a reader would not get the
    // paths while the process waits.
    std::fflush(stdout);
    // Telescope commands until standard input ends; the ports serve on
    // until the termination signal.
    static std::mutex boardLock;
    // Static, so the detached thread's lambda needs no captures and the pointers do not go away
    // with main's stack frame.
    static SimMainBoardC* board = sim.mainBoard();
    static SimEsp32C* radio = sim.esp32();
    std::thread input([] {
        std::string line;
        while (std::getline(std::cin, line))
        {
            // Taken only after a line has arrived, so a thread waiting for input never holds up
            // the shutdown. It is held for the whole command, so the simulator is not stopped in
            // the middle of one.
            std::lock_guard<std::mutex> lock(boardLock);
            if (board == nullptr)
                break;
            // The radio sees each line first; one it accepts does not reach telescopeCommand(),
            // which would answer "not understood".
            if (radio != nullptr && radio->peerCommand(line))
                continue;
            telescopeCommand(*board, line);
        }
    });
    // A join could wait forever, as getline blocks until a line or the end of input comes.
    input.detach();
    plat::waitForTerminationSignal();
    {
        // Waits for a command in progress, then clears the pointers, so a line arriving later ends
        // the input thread instead of reaching a stopped simulator.
        std::lock_guard<std::mutex> lock(boardLock);
        board = nullptr;
        radio = nullptr;
    }
    sim.stop();
    // The input thread may still wait for a line: end without waiting for it.
    std::fflush(stdout);
    // Runs no destructors, neither sim's nor those of static objects the input thread may still be
    // using. That is why stop() and the flush are called explicitly above.
    std::quick_exit(0);
}
