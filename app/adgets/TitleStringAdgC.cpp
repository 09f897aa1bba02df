#include "app/adgets/TitleStringAdgC.h"

TitleStringAdgC::TitleStringAdgC(std::int16_t id, const FixStringT* title)
    : LeafAdgC(KIND, id, LeafAdgC::MAX_TEXT, nullptr, 0), m_title(title), m_shown()
{
}

TitleStringAdgC::~TitleStringAdgC() = default;

bool TitleStringAdgC::isUsable() const
{
    return m_title != nullptr && LeafAdgC::isUsable() && getKind() == KIND;
}

const FixStringT* TitleStringAdgC::getDisplayText() const
{
    if (m_title != nullptr)
        m_shown.assign(*m_title);
    else
        m_shown.clear();
    return &m_shown;
}
