#include "starter/StarterScriptC.h"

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

// A whole number from lo to hi; the next word of the line. Digits only, with
// an optional leading minus, so "-", "--5" and "5x" are refused.
bool readInt(std::istringstream& in, long lo, long hi, long& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    std::size_t digits = word[0] == '-' ? 1 : 0;
    if (word.size() == digits || word.size() - digits > 9 ||
        word.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    long value = 0;
    for (std::size_t i = digits; i < word.size(); ++i)
        value = value * 10 + (word[i] - '0');
    out = digits ? -value : value;
    return out >= lo && out <= hi;
}
} // namespace

StarterScriptC::StepT StarterScriptC::parseLine(std::string_view line)
{
    StepT step;
    std::istringstream in{std::string(line)};
    std::string word;
    if (!(in >> word) || word[0] == '#')
        return step;
    std::string rest;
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
