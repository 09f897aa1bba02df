// A starter script is a text file anyone can write (--script): every line
// of any bytes is read as one step or refused with a reason, and a step
// read carries values within the ranges the starter acts on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "starter/StarterKeyTableC.h"
#include "starter/StarterScriptC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Lines as the starter cuts them from the file (at '\n', the rest as it stands).
    std::size_t from = 0;
    while (from <= text.size())
    {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const StarterScriptC::StepT step = StarterScriptC::parseLine(text.substr(from, end - from));
        bool ok = true;
        switch (step.kind)
        {
        case StarterScriptC::BAD:
            ok = !step.error.empty();
            break;
        case StarterScriptC::KEY:
        case StarterScriptC::KEY_DOWN:
        case StarterScriptC::KEY_UP:
            ok = step.virtualKey != StarterKeyTableC::NO_KEY;
            break;
        case StarterScriptC::TAP:
            ok = step.x >= 0 && step.x < 320 && step.y >= 0 && step.y < 240;
            break;
        case StarterScriptC::WAIT:
            ok = step.ms <= StarterScriptC::MAX_WAIT_MS;
            break;
        case StarterScriptC::MESSAGE:
            ok = step.x >= 1 && step.x <= 37;
            break;
        case StarterScriptC::SCREENSHOT:
        case StarterScriptC::LANGUAGE:
            ok = !step.path.empty();
            break;
        default:
            break;
        }
        if (!ok)
            __builtin_trap();
        from = end + 1;
    }
    return 0;
}
