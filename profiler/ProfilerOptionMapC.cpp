/*
 * Splits a wide command line into arguments held as ANSI text, then groups them into options with
 * values. The first pass cuts at spaces, converts each token and joins quoted runs before storing
 * them within the count and buffer limits. The second pass reads the stored arguments in order and
 * fills the option map that the lookups read. Each parse clears the earlier results first.
 */
#include "profiler/ProfilerOptionMapC.h"

#include "platform/Text.h"

namespace
{
// 8-bit text in the ANSI code page; false when a character has no code there.
bool toAnsi(std::u16string_view token, std::string& out)
{
    out.clear();
    for (char16_t c : token) {
        char a = plat::wideCharToAnsi(c);
        // A character without a code comes back as '?', which differs from c, while a real '?'
        // passes.
        if (plat::ansiCharToWide(static_cast<unsigned char>(a)) != c)
            return false;
        out.push_back(a);
    }
    return true;
}
} // namespace

// A refused text changes nothing, and the parser ignores the result, so a shorter text later may
// still fit.
bool ProfilerOptionMapC::store(const std::string& text)
{
    // Each text takes its bytes and a terminating zero in the buffer.
    if (m_args.size() >= MAX_ARGS || m_bufferUsed + text.size() + 1 > BUFFER_SIZE - 1)
        return false;
    m_bufferUsed += text.size() + 1;
    m_args.push_back(text);
    return true;
}

bool ProfilerOptionMapC::isOption(const std::string& arg)
{
    // "-5" and a lone "-" count as values, "-x" as an option.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

int ProfilerOptionMapC::parseCommandLine(std::u16string_view commandLine)
{
    m_args.clear();
    m_options.clear();
    m_bufferUsed = 0;
    // Fills slot 0 without using buffer space; the option pass starts at 1.
    m_args.push_back("exe");

    std::vector<std::u16string_view> tokens;
    std::size_t pos = 0;
    while (pos <= commandLine.size()) {
        std::size_t next = commandLine.find(u' ', pos);
        if (next == std::u16string_view::npos)
            next = commandLine.size();
        if (next > pos)
            tokens.push_back(commandLine.substr(pos, next - pos));
        pos = next + 1;
    }

    bool quoting = false;
    std::string quoted;
    for (auto token : tokens) {
        if (m_args.size() >= MAX_ARGS)
            break;
        std::string text;
        if (!toAnsi(token, text))
            continue;
        if (quoting) {
            if (!text.empty() && text.back() == '"') {
                text.pop_back();
                quoted += text;
                quoting = false;
                if (quoted.size() < BUFFER_SIZE)
                    store(quoted);
            } else {
                // Tokens carry no spaces, so a run of spaces inside quotes shrinks to one.
                quoted += text + " ";
            }
            continue;
        }
        if (!text.empty() && text.front() == '"') {
            if (text.size() > 1 && text.back() == '"') {
                store(text.substr(1, text.size() - 2));
            } else {
                quoting = true;
                quoted = text.substr(1) + " ";
            }
            continue;
        }
        store(text);
    }

    std::string lastOption;
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        if (isOption(arg)) {
            std::vector<std::string> values;
            if (i + 1 < m_args.size() && !isOption(m_args[i + 1]))
                values.push_back(m_args[++i]);
            // A repeated option keeps its first entry; the later one and its
            // value are dropped.
            if (m_options.emplace(arg, std::move(values)).second)
                lastOption = arg;
        } else if (!lastOption.empty()) {
            // After "-a 1 -b 2 -a 3 4" the repeated -a loses 3, lastOption is still -b, and 4
            // joins its values.
            m_options[lastOption].push_back(arg);
        }
    }
    return static_cast<int>(m_options.size());
}

bool ProfilerOptionMapC::hasOption(const std::string& name) const
{
    return m_options.count(name) != 0;
}

// -1 means the option is absent, 0 that it has no values.
int ProfilerOptionMapC::countValues(const std::string& name) const
{
    auto it = m_options.find(name);
    return it == m_options.end() ? -1 : static_cast<int>(it->second.size());
}

// An empty result can also be a stored "" argument; countValues tells them apart.
std::string ProfilerOptionMapC::getValue(const std::string& name, std::size_t index) const
{
    auto it = m_options.find(name);
    if (it == m_options.end() || index >= it->second.size())
        return {};
    return it->second[index];
}
