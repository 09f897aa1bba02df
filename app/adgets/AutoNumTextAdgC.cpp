#include "app/adgets/AutoNumTextAdgC.h"

AutoNumTextAdgC::AutoNumTextAdgC(std::int16_t id, CommandC* command)
    : LeafAdgC(KIND, id, LeafAdgC::MAX_TEXT, command, 0), m_caption()
{
}

AutoNumTextAdgC::~AutoNumTextAdgC() = default;

bool AutoNumTextAdgC::isUsable() const
{
    return LeafAdgC::isUsable() && getKind() == KIND;
}

bool AutoNumTextAdgC::isValueValid() const
{
    return true;
}

const FixStringT* AutoNumTextAdgC::getDisplayText() const
{
    return nullptr;
}

bool AutoNumTextAdgC::setTextId(TEXT_ID id)
{
    FixStringT text;
    if (!text.loadTextChecked(id))
        return false;
    m_caption.assign(text);
    return true;
}

void AutoNumTextAdgC::setText(const FixStringT* text)
{
    if (text != nullptr)
        m_caption.assign(*text);
}
