/*
 * Draws a bound text as a row of asterisks and wipes such texts on request. Display needs just the
 * length, so the characters themselves are not copied into m_masked. The returned pointer is to
 * that member, which the next call rewrites.
 */
#include "app/settings/SecretTextAdgC.h"

#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/EditorIC.h"

SecretTextAdgC::SecretTextAdgC(std::int16_t id, FixStringT* text, CommandC* prototype)
    : StringAdgC(id, text, prototype), m_masked()
{
    setAlignment(ALIGN_NONE);
}

SecretTextAdgC::~SecretTextAdgC()
{
    wipe(m_masked);
}

const FixStringT* SecretTextAdgC::getDisplayText() const
{
    std::uint32_t length = 0;
    // During editing the length comes from the editor, otherwise from the bound text; with neither
    // it stays 0.
    if (getCurrentEditAdget() == this && getCurrentEditor() != nullptr)
        length = static_cast<std::uint32_t>(getCurrentEditor()->getTextLength());
    else if (const FixStringT* text = getBoundText())
        length = text->length();
    m_masked.clear();
    for (std::uint32_t i = 0; i < length; ++i)
        m_masked.appendChar('*');
    return &m_masked;
}

void SecretTextAdgC::wipe(FixStringT& text)
{
    char16_t blanks[FixStringT::MAX_LENGTH + 1] = {};
    for (std::uint32_t i = 0; i < text.length() && i < FixStringT::MAX_LENGTH; ++i)
        blanks[i] = u' ';
    text.assignWide(blanks);
    text.clear();
}
