/*
 * Lists the languages as lines of name and number, the first at the start and one more per further
 * call, with m_line holding the number last sent.
 */
#include "app/online/LangConfListC.h"

#include <cstdio>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/LanguageManagerC.h"

LangConfListC::LangConfListC()
{
    setOnline(1);
}

void LangConfListC::sendFirstLine()
{
    m_languages.clear();
    if (LanguageManagerC* languages = LanguageManagerC::getInstance())
        languages->getLanguageList(m_languages, true);
    // No language: the computer is told so and the list waits for its line.
    if (!sendNumber(1))
        sendReplyCode(SERIAL_REPLY_REJECTED);
}

bool LangConfListC::sendNextLine()
{
    return sendNumber(m_line + 1);
}

bool LangConfListC::sendNumber(int n)
{
    // Past the last language nothing is sent and m_line stays put. Number 1 is entry 0 of the
    // vector.
    if (n < 1 || n > static_cast<int>(m_languages.size()))
        return false;
    m_line = n;
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d", m_languages[static_cast<std::size_t>(n - 1)].name, n);
    writeOutputLine();
    return true;
}
