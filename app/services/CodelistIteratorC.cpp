/*
 * Walks the code list as a ring with one extra stop that stands on no code, using a three-valued
 * state kept beside the storage iterator's own position. A closed cursor opens itself on the first
 * step, count, position query or seek and takes its pattern from the code list manager's filter,
 * while setPattern opens it with a given text. After reset the next such use picks up whatever
 * filter the manager holds by then.
 */
#include "app/services/CodelistIteratorC.h"

#include <memory>

#include "app/services/CodeListManagerC.h"

CodelistIteratorC* CodelistIteratorC::s_instance = nullptr;

namespace
{
// The cursor lives until the library ends.
struct CodelistIteratorCleanupT
{
    ~CodelistIteratorCleanupT() { CodelistIteratorC::destroyInstance(); }
} g_codelistIteratorCleanup;
} // namespace

CodelistIteratorC::CodelistIteratorC() : m_state(STATE_CLOSED), m_locked(false)
{
    // "*" in a filter is a wildcard; every other character is literal.
    m_codes.setWildcardMode(1);
}

CodelistIteratorC* CodelistIteratorC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new CodelistIteratorC();
    return s_instance;
}

void CodelistIteratorC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CodelistIteratorC::open(const char* pattern)
{
    m_codes.openWithPattern(pattern != nullptr ? pattern : "");
}

int CodelistIteratorC::ensureOpen()
{
    if (m_state != STATE_CLOSED)
        return 0;
    open(CodeListManagerC::instance()->getFilter());
    m_state = STATE_NO_CODE;
    m_locked = false;
    return 1;
}

void CodelistIteratorC::setPattern(const char* text)
{
    m_locked = false;
    open(text);
    m_state = m_codes.getCount() > 0 ? STATE_ON_CODE : STATE_NO_CODE;
}

bool CodelistIteratorC::findMatch()
{
    if (m_state == STATE_CLOSED || m_codes.getCount() <= 0)
        return false;
    // Without an active pattern nothing can exclude the current code, so it counts as found and
    // the cursor does not move.
    if (!m_codes.isPatternActive())
    {
        m_state = STATE_ON_CODE;
        return true;
    }
    if (!m_codes.seekPattern())
        return false;
    m_state = STATE_ON_CODE;
    return true;
}

void CodelistIteratorC::reset()
{
    m_state = STATE_CLOSED;
    m_locked = false;
    m_codes.clearPattern();
}

void CodelistIteratorC::next()
{
    switch (m_state)
    {
    case STATE_CLOSED:
        ensureOpen();
        break;
    case STATE_NO_CODE:
        if (m_codes.getCount() > 0 && m_codes.FSItemIteratorC::start(false))
            m_state = STATE_ON_CODE;
        break;
    default:
        // With three codes, repeated steps from closed give no code, 1, 2, 3, no code, 1. The last
        // code is tested before moving, and a failed move also ends on no code.
        if (m_codes.isLast() || !m_codes.next())
            m_state = STATE_NO_CODE;
        break;
    }
}

void CodelistIteratorC::previous()
{
    switch (m_state)
    {
    case STATE_CLOSED:
        ensureOpen();
        break;
    case STATE_NO_CODE:
        if (m_codes.getCount() > 0 && m_codes.FSItemIteratorC::start(true))
            m_state = STATE_ON_CODE;
        break;
    default:
        if (m_codes.isFirst() || !m_codes.previous())
            m_state = STATE_NO_CODE;
        break;
    }
}

int CodelistIteratorC::getCount()
{
    ensureOpen();
    const int count = m_codes.getCount();
    return count > 0 ? count : 0;
}

int CodelistIteratorC::getPosition()
{
    ensureOpen();
    // 0 means no code, so callers can test for a position above 0.
    return m_state == STATE_ON_CODE ? m_codes.getPosition() : 0;
}

void CodelistIteratorC::getCurrentRef(FSRecordRefT& ref)
{
    ensureOpen();
    if (m_state == STATE_ON_CODE)
        m_codes.getCurrentRef(ref);
    else
        ref = FSRecordRefT::empty();
}

bool CodelistIteratorC::seek(const FSRecordRefT& ref)
{
    ensureOpen();
    if (!ref.isValid() || m_codes.getCount() <= 0 || !m_codes.seekKey(ref.key))
        return false;
    m_state = STATE_ON_CODE;
    return true;
}

void resetCodelistCursor()
{
    // The check comes first because getInstance would create a cursor just to reset it.
    if (CodelistIteratorC::exists())
        CodelistIteratorC::getInstance()->reset();
}
