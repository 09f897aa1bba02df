/*
 * Turns argv into the fields of one options object and holds the help text that explains them.
 * parse walks the arguments once from left to right: a long option is split at its '=' if it has
 * one, matched against the known names, and its value checked and stored. What a relaunch needs is
 * also collected in given, in the order it came; a root found in the environment goes into root
 * alone. The first argument that cannot be accepted ends the walk with a message in error. No
 * field is reset on entry, so parse expects a fresh object.
 */
#include "starter/StarterOptionsC.h"

#include <cstdlib>

// The adjacent literals join into one constant string, so the pointer stays valid for the whole
// run and the caller frees nothing. The numbers in it are typed out, not taken from the code: a
// change to DEFAULT_SCALE, MAX_SCALE or a limit in StarterScriptC::parseLine (319 by 239 for a
// tap, 1 to 37 for a message) has to be repeated here by hand.
const char* StarterOptionsC::usage()
{
    return "usage: Orla_Starter [--root DIR] [--scale N] [--headless] [--script FILE|-] [--screenshot FILE.png] [--ports-from-map]\n"
           "  --root DIR         instrument root (default: $ORLA_ROOT)\n"
           "  --scale N          window scale, a whole number from 1 to 8 (default 3)\n"
           "  --headless         no window; keys and taps come from the script, and the run\n"
           "                     ends with it; without a script it runs until the instrument\n"
           "                     is switched off or the host ends it (SIGTERM, SIGINT)\n"
           "  --script FILE      one command a line; '-' reads standard input\n"
           "  --screenshot FILE  PNG of the frame written at exit (also when the instrument\n"
           "                     switched itself off)\n"
           "  --no-supervisor    run the instrument in this process, with no relaunch after a\n"
           "                     forced restart (how the starter runs Orla_Instrument)\n"
           "  --ports-from-map   leave the serial ports to the port map (no simulator ports)\n"
           "  --help, --version  this text; the version\n"
           "Options take their value as '--opt value' or '--opt=value'.\n"
           "\n"
           "Keys of the window (host key: instrument key):\n"
           "  0-9, keypad 0-9        digits          keypad '-', '-'     minus\n"
           "  '.', keypad '.'        point           '?', '/'            the '?' key\n"
           "  F1-F4                  F1-F4           F6                  F6 (code 59)\n"
           "  F7, F8                 user keys 1, 2\n"
           "  F9                     the trigger key (its function: status 205)\n"
           "  F10                    system key      arrows              arrows\n"
           "  Esc                    escape          Enter, keypad Enter Enter; held 3 s: power off\n"
           "  left mouse button      a tap, while touch input is on\n"
           "\n"
           "The simulated telescope (keys the instrument leaves free; held, they turn on):\n"
           "  J, L                   Hz left, right by 5 degrees    F, H   by 0.05 degrees\n"
           "  I, K                   V up, down by 5 degrees        T, G   by 0.05 degrees\n"
           "                         (up through the zenith into face II)\n"
           "  D                      the fine drive on or off: F, H, T, G turn by 0.0002\n"
           "                         degrees (0.7 mm at 200 m), to aim at a prism\n"
           "  The scene: <root>/sim/scene.txt (format: sim/README.md).\n"
           "\n"
           "Script lines (blank lines and lines starting with '#' do nothing):\n"
           "  KEY                    press and release a key: 0-9, kp0-kp9, minus, point, f1-f4,\n"
           "                         f6 to f8, f10 (or sys), up, down, left, right, esc, enter, '?',\n"
           "                         a letter a-z (j l i k f h t g turn the telescope, d\n"
           "                         switches its fine drive),\n"
           "                         or a virtual-key code up to 999\n"
           "  key KEY                the same\n"
           "  down KEY, up KEY       press, release a key (Enter held 3 s powers off)\n"
           "  tap X Y                a tap at X 0-319, Y 0-239\n"
           "  wait MS                wait MS milliseconds (up to 600000): for real time only\n"
           "  screenshot FILE.png    the frame now (the first frame is waited for)\n"
           "  message CODE           post device message CODE (1 to 37) as the device\n"
           "                         services do (19: language changed)\n"
           "  language FILE.lay      switch the configured language to that file of\n"
           "                         \\Internal Memory\\System (a file not there is an error)\n"
           "  status ID VALUE        write status ID and announce the change\n"
           "  temporary ID VALUE     write temporary-pool number ID and announce the change\n"
           "  quit                   end the run\n"
           "Waits on a condition, each with a time-out MS (default 30000) after which the\n"
           "run fails naming what did not come; they count from the last key, tap, message,\n"
           "language or screenshot line (or what the wait before met):\n"
           "  waitdialog ID [MS]     the instrument has taken every key and tap sent and waits\n"
           "                         for input with dialog ID on top\n"
           "  waitframe changed [MS] the frame changed\n"
           "  waitframe stable [MS]  the instrument drew all it was asked for and waits for\n"
           "                         input with nothing queued, the frame unchanged through\n"
           "                         7 angle readings (300 ms without a simulated telescope)\n"
           "  waittrace TEXT [MS]    a trace line holding TEXT (one word or \"a text\"): the\n"
           "                         starter's own or a library's (as on stderr)\n"
           "  waitmessage CODE [MS]  the instrument took device message CODE\n"
           "  waitsettled [MS]       the instrument has read the simulated telescope's pose\n"
           "  aim ID [1|2]           the simulated telescope onto target ID of the scene, face I or II,\n"
           "                         done once the board has reported the pose\n"
           "  setup ID               the simulated instrument carried to set-up ID of the scene (the\n"
           "                         telescope keeps its pose on the circle); an unknown id fails the run\n"
           "A line in error is named on stderr and skipped; the run then ends with exit code 1.\n"
           "Lines the run never reached because the instrument switched itself off are named\n"
           "on stderr.\n"
           "ORLA_STARTER_TRACE=1 shows the dialog ids (\"starter: dialog ID\").\n"
           "\n"
           "Environment: ORLA_ROOT (the root), ORLA_STARTER_TRACE=1 (keys, taps, frames and\n"
           "dialogs on stdout), ORLA_DEBUG=0 (no library traces), ORLA_DEBUG_LOG=FILE (traces to a file),\n"
           "ORLA_FIRST_FRAME_WAIT_MS (how long a script's first screenshot waits for a frame,\n"
           "0 to 60000, default 10000), ORLA_POOL_BACKUP_MS (the pools' backup also every so\n"
           "many ms, 10 to 60000; for test runs), ORLA_FORMAT_SETTLE_MS (0 to 30000) and\n"
           "ORLA_MAIN_BOARD_READ_MS (2 to 20): shorter device waits for test runs (README).\n"
           "Exit codes: 0 done; 1 a script line, screenshot or the window failed; 2 a bad\n"
           "command line, script file or root; 3 an instrument already runs on the root (a\n"
           "second start with a window brings its window forward instead and ends with 0);\n"
           "4 the instrument cannot start (a default pool file damaged or missing, or a root\n"
           "that is not laid out: scripts/run lays it out).\n";
}

// True also when help or version was asked for; the caller has to look at those two flags first,
// as root may then be empty. An option given twice keeps its last value: "--scale 2 --scale 5"
// leaves scale at 5, and given holds both pairs in order, so parsing them again ends at 5 too.
bool StarterOptionsC::parse(int argc, char** argv, std::string& error)
{
    // argv[0] is the program's own name. The value lambda below moves i on as well when it takes
    // the next argument.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        // rfind from position 0 can match only at the start, so this is a plain prefix test. "-h"
        // is not split.
        if (a.rfind("--", 0) == 0) {
            // The first '=' divides name from value, so a value may hold more of them:
            // "--root=/a=b" gives a = "--root" and inlineValue = "/a=b".
            std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a.erase(eq);
                // Kept apart from inlineValue because "--root=" has an empty value yet must not go
                // on to take the next argument as its value.
                hasInline = true;
            }
        }
        auto value = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
            } else {
                if (i + 1 >= argc) {
                    error = a + " needs a value";
                    return false;
                }
                // Steps i onto the value so that the loop's ++i then passes over it. The argument
                // is taken as it stands, which lets "--script -" through.
                out = argv[++i];
            }
            // Catches both "--root=" and a separate argument that is empty, as a shell passes for
            // "" in quotes.
            if (out.empty()) {
                error = a + " needs a value";
                return false;
            }
            return true;
        };
        // For the plain switches: "--headless=1" is refused instead of having its value dropped
        // silently.
        auto noValue = [&]() {
            if (hasInline)
                error = a + " takes no value";
            return !hasInline;
        };
        if (a == "--no-supervisor") {
            if (!noValue())
                return false;
            // Unlike the other switches of a run, this one is not added to given, so a program
            // that passes the list on has to add it itself.
            noSupervisor = true;
            continue;
        }
        if (a == "--root") {
            if (!value(root))
                return false;
            // Two entries whichever way the option was written: "--root=/x" becomes "--root" and
            // "/x", which parse reads back to the same value.
            given.insert(given.end(), {a, root});
        } else if (a == "--scale") {
            std::string s;
            if (!value(s))
                return false;
            given.insert(given.end(), {a, s});
            char* end = nullptr;
            long n = std::strtol(s.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so end has to stand on the
            // closing zero: "3x" leaves it on 'x', "2.5" on '.'. A number too large for a long
            // comes back as LONG_MAX and fails the upper bound. The 8 in the message is typed out
            // and has to follow MAX_SCALE.
            if (s.empty() || *end != '\0' || n < 1 || n > MAX_SCALE) {
                error = "--scale takes a whole number from 1 to 8, not '" + s + "'";
                return false;
            }
            scale = static_cast<int>(n);
        } else if (a == "--headless") {
            if (!noValue())
                return false;
            headless = true;
            given.push_back(a);
        } else if (a == "--script") {
            if (!value(script))
                return false;
            given.insert(given.end(), {a, script});
        } else if (a == "--screenshot") {
            if (!value(screenshot))
                return false;
            given.insert(given.end(), {a, screenshot});
        } else if (a == "--ports-from-map") {
            if (!noValue())
                return false;
            portsFromMap = true;
            given.push_back(a);
        } else if (a == "--help" || a == "-h") {
            // Does not end the walk, so the arguments after it are still checked: "--help --bogus"
            // fails on the second one.
            help = true;
        } else if (a == "--version") {
            version = true;
        } else {
            // Names argv[i] and not a, which has lost its "=value" by now. A stray word without
            // dashes ends here too.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    // Has to come before the root is looked for, so that the help and version texts can be had
    // with no root set.
    if (help || version)
        return true;
    // The command line wins; the variable is read only when no --root was given. getenv returns
    // null for an unset variable, which must not be assigned to a std::string.
    if (root.empty()) {
        const char* env = std::getenv("ORLA_ROOT");
        if (env)
            root = env;
    }
    // Checked a second time because the variable may be unset or set to nothing.
    if (root.empty()) {
        error = "no instrument root: give --root DIR";
        return false;
    }
    return true;
}
