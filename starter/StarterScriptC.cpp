/*
 * Reads a script line by line and turns each line into one step that says what to do, without
 * doing it. next takes a line from the stream and hands it to parseLine, which goes by the first
 * word, reads the arguments that word needs and refuses what is left over. A refused line is still
 * a step, of kind BAD with the reason in error, so the caller decides how to go on. next also
 * keeps the line and its number, from which where and describeBad build their messages.
 */
#include "starter/StarterScriptC.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "starter/StarterKeyTableC.h"

namespace
{
StarterScriptC::StepT bad(std::string error)
{
    StarterScriptC::StepT step;
    step.kind = StarterScriptC::BAD;
    step.error = std::move(error);
    return step;
}

// A whole number from lo to hi: digits only, with an optional leading
// minus, so "-", "--5" and "5x" are refused.
bool toInt(const std::string& word, long lo, long hi, long& out)
{
    std::size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
    // At most nine digits, so the sum below stays under 1000000000 and fits even a 32-bit long.
    // "-" fails because its size equals the one character skipped.
    if (word.size() == digits || word.size() - digits > 9 ||
        word.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    long value = 0;
    for (std::size_t i = digits; i < word.size(); ++i)
        value = value * 10 + (word[i] - '0');
    out = digits ? -value : value;
    // out is written even when it is out of range, so callers use it only after true.
    return out >= lo && out <= hi;
}

// The next word of the line as such a number.
bool readInt(std::istringstream& in, long lo, long hi, long& out)
{
    std::string word;
    return static_cast<bool>(in >> word) && toInt(word, lo, hi, out);
}

// The optional time-out that ends a condition's line; false when something
// else stands there.
bool readTimeout(std::istringstream& in, std::uint32_t& ms)
{
    std::string word;
    // Stays in force when the line ends here, since toInt is then not called.
    long value = StarterScriptC::CONDITION_TIMEOUT_MS;
    if (in >> word && !toInt(word, 0, StarterScriptC::MAX_WAIT_MS, value))
        return false;
    // Reads to the end of the line, which is why the conditions in parseLine make no noMore check
    // of their own.
    std::string more;
    if (in >> more)
        return false;
    ms = static_cast<std::uint32_t>(value);
    return true;
}

// A trace text: one word, or the text between double quotes (spaces kept).
bool readText(std::istringstream& in, std::string& text)
{
    in >> std::ws;
    // A word with a quote inside, such as a"b, is refused, so a misplaced quote does not become
    // part of the text searched for.
    if (in.peek() != '"')
        return static_cast<bool>(in >> text) && text.find('"') == std::string::npos;
    in.get();
    std::getline(in, text, '"');
    // getline reaches the end of the line only when the closing quote is missing; with the quote
    // there it stops on it, even as the last character.
    return !in.eof() && !text.empty();
}

const std::string TIMEOUT_TEXT =
    "a time-out in milliseconds from 0 to " + std::to_string(StarterScriptC::MAX_WAIT_MS);
} // namespace

bool StarterScriptC::isCondition(KindT kind)
{
    return kind == WAIT_DIALOG || kind == WAIT_FRAME_CHANGED || kind == WAIT_FRAME_STABLE || kind == WAIT_TRACE ||
           kind == WAIT_MESSAGE || kind == WAIT_SETTLED;
}

// Keeps no state between lines. The kind is set only after all arguments have passed, and a blank
// or comment line gives back the step as constructed. The fields are shared between kinds: x holds
// a coordinate, an id, a code or the face, and path a file name, a scene id or the trace text.
StarterScriptC::StepT StarterScriptC::parseLine(std::string_view line)
{
    StepT step;
    std::istringstream in{std::string(line)};
    std::string word;
    // Only a line's first word can start a comment: "tap 5 5 # menu" is refused for the words
    // after Y.
    if (!(in >> word) || word[0] == '#')
        return step;
    std::string rest;
    // Leaves the surplus word in rest, which the key branch names in its error. On a stream that
    // has already run out it reports that nothing follows.
    auto noMore = [&]() { return !(in >> rest); };

    if (word == "tap") {
        long x = 0, y = 0;
        if (!readInt(in, 0, 319, x) || !readInt(in, 0, 239, y) || !noMore())
            return bad("tap takes X from 0 to 319 and Y from 0 to 239");
        step.kind = TAP;
        step.x = static_cast<int>(x);
        step.y = static_cast<int>(y);
    } else if (word == "wait") {
        long ms = 0;
        if (!readInt(in, 0, MAX_WAIT_MS, ms) || !noMore())
            return bad("wait takes milliseconds from 0 to " + std::to_string(MAX_WAIT_MS));
        step.kind = WAIT;
        step.ms = static_cast<std::uint32_t>(ms);
    } else if (word == "waitdialog") {
        long id = 0;
        // Starts at 1 because dialog id 0 means that none is waiting yet.
        if (!readInt(in, 1, 32767, id) || !readTimeout(in, step.ms))
            return bad("waitdialog takes a dialog id from 1 to 32767, then optionally " + TIMEOUT_TEXT);
        step.kind = WAIT_DIALOG;
        step.x = static_cast<int>(id);
    } else if (word == "waitframe") {
        std::string what;
        in >> what;
        if ((what != "changed" && what != "stable") || !readTimeout(in, step.ms))
            return bad("waitframe takes 'changed' or 'stable', then optionally " + TIMEOUT_TEXT);
        step.kind = what == "changed" ? WAIT_FRAME_CHANGED : WAIT_FRAME_STABLE;
    } else if (word == "waittrace") {
        if (!readText(in, step.path) || !readTimeout(in, step.ms))
            return bad("waittrace takes one word or a text in double quotes, then optionally " + TIMEOUT_TEXT);
        step.kind = WAIT_TRACE;
    } else if (word == "waitmessage") {
        long code = 0;
        if (!readInt(in, 1, 37, code) || !readTimeout(in, step.ms))
            return bad("waitmessage takes a device message code from 1 to 37, then optionally " + TIMEOUT_TEXT);
        step.kind = WAIT_MESSAGE;
        step.x = static_cast<int>(code);
    } else if (word == "waitsettled") {
        if (!readTimeout(in, step.ms))
            return bad("waitsettled takes nothing or " + TIMEOUT_TEXT);
        step.kind = WAIT_SETTLED;
    } else if (word == "aim") {
        std::string face;
        // The face may be missing: "aim P1" leaves face empty and gives x = 1, "aim P1 2" gives x
        // = 2, and "aim P1 3" is refused.
        if (!(in >> step.path) || ((in >> face) && face != "1" && face != "2") || !noMore())
            return bad("aim takes a target id of the scene, then optionally 1 or 2 (the face)");
        step.kind = AIM;
        step.x = face == "2" ? 2 : 1;
    } else if (word == "setup") {
        if (!(in >> step.path) || !noMore())
            return bad("setup takes a set-up id of the scene");
        step.kind = SETUP;
    } else if (word == "screenshot") {
        if (!(in >> step.path) || !noMore())
            return bad("screenshot takes one file name (no spaces)");
        step.kind = SCREENSHOT;
    } else if (word == "message") {
        long code = 0;
        if (!readInt(in, 1, 37, code) || !noMore())
            return bad("message takes a device message code from 1 to 37");
        step.kind = MESSAGE;
        step.x = static_cast<int>(code);
    } else if (word == "status" || word == "temporary") {
        const bool status = word == "status";
        long id = 0;
        std::string text;
        char* end = nullptr;
        if (!readInt(in, 0, status ? 999 : 2222, id) || !(in >> text) || !noMore())
            return bad(word + " takes an entry id and a value");
        step.value = std::strtod(text.c_str(), &end);
        // strtod also takes "inf" and "nan", and turns "1e999" into infinity; isfinite refuses all
        // three. For a status, 12.5 and 32768 fail while "1e3" passes as 1000.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(step.value) ||
            (status && (step.value != std::floor(step.value) || std::fabs(step.value) > 32767.0)))
            return bad(word + " takes an entry id and a value" + (status ? " (a whole number)" : ""));
        step.kind = status ? POOL_STATUS : POOL_TEMPORARY;
        step.x = static_cast<int>(id);
    } else if (word == "language") {
        if (!(in >> step.path) || !noMore())
            return bad("language takes one language file name (no spaces)");
        step.kind = LANGUAGE;
    } else if (word == "quit") {
        if (!noMore())
            return bad("quit takes nothing after it");
        step.kind = QUIT;
    } else {
        KindT kind = KEY;
        std::string name = word;
        // "down KEY" and "up KEY" press or release; "up" or "down" alone is
        // the arrow key.
        if (word == "key" || ((word == "down" || word == "up") && in >> name)) {
            kind = word == "down" ? KEY_DOWN : word == "up" ? KEY_UP : KEY;
            if (word == "key" && !(in >> name))
                return bad("key takes a key name");
        }
        // A mistyped command also ends up here, as any first word not matched above is tried as a
        // key name.
        int vk = StarterKeyTableC::virtualKeyFromName(name);
        if (vk == StarterKeyTableC::NO_KEY)
            return bad("not a command or a key name: '" + name + "' (see --help)");
        if (!noMore())
            return bad("unexpected '" + rest + "' after the key");
        step.kind = kind;
        step.virtualKey = vk;
    }
    return step;
}

StarterScriptC::StarterScriptC(std::istream& in, std::string name) : m_in(in), m_name(std::move(name))
{
}

bool StarterScriptC::next(StepT& step)
{
    if (!std::getline(m_in, m_line)) {
        // Tells a read error from the plain end of the script, as both make getline fail.
        m_readFailed = m_in.bad();
        return false;
    }
    // Blank, comment and refused lines count too, so the number matches the line in the file.
    ++m_lineNo;
    step = parseLine(m_line);
    return true;
}

std::string StarterScriptC::where() const
{
    return (m_name == "-" ? std::string("script on standard input") : m_name) + " line " + std::to_string(m_lineNo);
}

// Uses the line read last, so it has to be called before the following next, with the step that
// next gave.
std::string StarterScriptC::describeBad(const StepT& step) const
{
    return where() + ": " + step.error + "; skipped: " + m_line;
}
