#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

// A starter script, read line by line. One line is a key name or code
// (pressed and released), "key KEY", "down KEY", "up KEY", "tap X Y",
// "wait MS", "screenshot FILE.png", "quit", "message CODE" (a device
// message, 1 to 37, as the device services post it), "language FILE.lay"
// (the device services switch the configured language and post "language
// changed"), "status ID VALUE" or "temporary ID VALUE" (writes a status or
// a temporary-pool number and announces the change, as a mapping of remote
// requests onto the pools does), or a wait on a condition with an optional time-out:
// "waitdialog ID [MS]", "waitframe changed|stable [MS]",
// "waittrace TEXT [MS]" (one word, or a text in double quotes),
// "waitmessage CODE [MS]", "waitsettled [MS]"; with the simulated instrument
// "aim ID [1|2]" (the telescope onto a target of the scene in face I or II)
// and "setup ID" (the instrument carried to a set-up of the scene), each
// done once the board has reported the new pose. Blank lines and lines
// starting with '#' do nothing. "up", "down", "left" and "right" alone are
// the arrow keys.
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
        POOL_STATUS,
        POOL_TEMPORARY,
        WAIT_DIALOG,
        WAIT_FRAME_CHANGED,
        WAIT_FRAME_STABLE,
        WAIT_TRACE,
        WAIT_MESSAGE,
        WAIT_SETTLED,
        AIM,
        SETUP,
        BAD,
    };

    static constexpr long MAX_WAIT_MS = 600000;
    // A condition's time-out when its line gives none: long enough for a
    // sanitizer build's start on a loaded machine, paid only when it fails.
    static constexpr std::uint32_t CONDITION_TIMEOUT_MS = 30000;

    struct StepT
    {
        KindT kind = NOTHING;
        int virtualKey = 0;
        // TAP: the point; MESSAGE, WAIT_MESSAGE: the code (x);
        // WAIT_DIALOG: the dialog id (x); POOL_*: the entry (x).
        int x = 0;
        int y = 0;
        // WAIT: how long; the condition waits: their time-out.
        std::uint32_t ms = 0;
        // POOL_STATUS, POOL_TEMPORARY: the value written.
        double value = 0.0;
        // SCREENSHOT, LANGUAGE: the file; WAIT_TRACE: the text; AIM, SETUP:
        // the scene's id (AIM: x 2 for face II, else 1).
        std::string path;
        // For BAD: what is wrong with the line.
        std::string error;
    };

    // BAD, with the reason in error, for a line it does not understand.
    static StepT parseLine(std::string_view line);
    // True for the steps that wait on a condition.
    static bool isCondition(KindT kind);

    // The script in `in`, named `name` in messages ("-": standard input).
    StarterScriptC(std::istream& in, std::string name);

    // The next line's step; false at the end of the script, or when the
    // stream broke (readFailed).
    bool next(StepT& step);
    bool readFailed() const { return m_readFailed; }
    // "FILE line N", naming the line read last.
    std::string where() const;
    // What to say of a BAD step: where, what is wrong and the line skipped.
    std::string describeBad(const StepT& step) const;
    const std::string& name() const { return m_name; }
    // The line read last, as it stands, and its number (0 before the first).
    const std::string& line() const { return m_line; }
    int lineNumber() const { return m_lineNo; }

private:
    std::istream& m_in;
    std::string m_name;
    std::string m_line;
    int m_lineNo = 0;
    bool m_readFailed = false;
};
