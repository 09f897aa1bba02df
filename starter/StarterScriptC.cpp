#include "starter/StarterScriptC.h"

#include <sstream>

#include "starter/StarterKeyTableC.h"

namespace
{
StarterScriptC::StepT bad()
{
    StarterScriptC::StepT step;
    step.kind = StarterScriptC::BAD;
    return step;
}

bool readInt(std::istringstream& in, long lo, long hi, long& out)
{
    std::string word;
    if (!(in >> word) || word.find_first_not_of("-0123456789") != std::string::npos || word.size() > 9)
        return false;
    out = std::stol(word);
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
            return bad();
        step.kind = TAP;
        step.x = static_cast<int>(x);
        step.y = static_cast<int>(y);
    } else if (word == "wait") {
        long ms = 0;
        if (!readInt(in, 0, 600000, ms) || !noMore())
            return bad();
        step.kind = WAIT;
        step.ms = static_cast<std::uint32_t>(ms);
    } else if (word == "screenshot") {
        if (!(in >> step.path) || !noMore())
            return bad();
        step.kind = SCREENSHOT;
    } else if (word == "message") {
        long code = 0;
        if (!readInt(in, 1, 37, code) || !noMore())
            return bad();
        step.kind = MESSAGE;
        step.x = static_cast<int>(code);
    } else if (word == "language") {
        if (!(in >> step.path) || !noMore())
            return bad();
        step.kind = LANGUAGE;
    } else if (word == "quit") {
        step.kind = noMore() ? QUIT : BAD;
    } else {
        KindT kind = KEY;
        if (word == "down" || word == "up" || word == "key") {
            kind = word == "down" ? KEY_DOWN : word == "up" ? KEY_UP : KEY;
            if (!(in >> word))
                return bad();
        }
        int vk = StarterKeyTableC::virtualKeyFromName(word);
        if (vk == StarterKeyTableC::NO_KEY || !noMore())
            return bad();
        step.kind = kind;
        step.virtualKey = vk;
    }
    return step;
}
