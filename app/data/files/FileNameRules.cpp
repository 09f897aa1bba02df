/*
 * Checks and repairs single file names, all built on one test for forbidden characters.
 */
#include "app/data/files/FileNameRules.h"

bool isStickForbiddenChar(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c)
    {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return false;
    }
}

bool isListableName(std::u16string_view name)
{
    if (name.empty())
        return false;
    for (char16_t c : name)
        if (isStickForbiddenChar(c))
            return false;
    return true;
}

bool isPlainFileName(std::u16string_view name)
{
    // The order matters: front() needs at least one character, which isListableName has settled.
    return isListableName(name) && name.size() <= FILE_NAME_MAX && name.front() != u'.';
}

std::u16string makePlainFileName(std::u16string_view name)
{
    // Cut first, then replaced one for one, so the length stays within the limit. "..a/b" becomes
    // "_.a_b": only the first dot changes.
    std::u16string plain(name.substr(0, FILE_NAME_MAX));
    for (char16_t& c : plain)
        if (isStickForbiddenChar(c))
            c = u'_';
    if (plain.empty())
        plain = u"_";
    if (plain.front() == u'.')
        plain.front() = u'_';
    return plain;
}

std::u16string trimBlanks(std::u16string_view text)
{
    // For "  ab " first is 2 and last is 3, so two characters are kept.
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return std::u16string();
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}
