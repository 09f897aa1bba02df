/*
 * Limits the general item iterator to the code list and adds an optional filter on the code text.
 * The two ways to open, start() and openWithPattern(), both call restrict() before the base class
 * runs its query. seekPattern() instead steps through the codes already selected.
 */
#include "app/storage/FSCodelistIteratorC.h"

#include <cstring>
#include <string>

#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISRecordIteratorC.h"

void FSCodelistIteratorC::restrict()
{
    setJobName(FS_CODELIST_JOB);
    setContentType(FS_CONTENT_CODELIST);
    clearItemTypes();
    addItemType(FS_ITEM_CODELIST);
}

bool FSCodelistIteratorC::start(bool last)
{
    restrict();
    clearPattern();
    return FSItemIteratorC::start(last);
}

bool FSCodelistIteratorC::openWithPattern(const char* pattern)
{
    restrict();
    setPattern(pattern);
    // Calls the base start(), because this class's own start() would clear the pattern just set.
    return FSItemIteratorC::start(false);
}

void FSCodelistIteratorC::setPattern(const char* pattern)
{
    invalidate();
    // A pattern that is refused leaves no filter at all, so the next query covers every code.
    if (!m_pattern.set(pattern))
    {
        clearPattern();
        return;
    }
    // The mode is read here, so a later setWildcardMode() does not alter a filter already set.
    if (m_wildcard != 0)
        setTextIdPattern(m_pattern.text(), 0);
    else
        setTextIdFilter(m_pattern.text());
}

void FSCodelistIteratorC::clearPattern()
{
    invalidate();
    clearTextIdFilter();
    m_pattern.clear();
}

bool FSCodelistIteratorC::seekPattern()
{
    if (getPosition() == 0 || getCount() <= 0)
        return false;
    const bool wrap = getWrapAround();
    const uint8_t wildcard = m_wildcard;
    // With wrap-around on, next() could circle past the end and the loop might not finish without
    // a match.
    setWrapAround(false);
    m_wildcard = 1;
    FSStorageC* storage = FSStorageC::getInstance();
    bool found = false;
    // Tests before stepping, so the current code itself can be the match.
    do
    {
        FSRecordRefT ref;
        getCurrentRef(ref);
        std::string textId;
        if (storage->getTextId(ref, textId) && compareTextIdPattern(m_pattern.text(), textId.c_str(), m_pattern.length()) == 0)
        {
            found = true;
            break;
        }
    } while (next());
    // The base start() keeps the pattern; wrap-around and wildcard mode are restored only after
    // it, on both outcomes.
    if (!found)
        FSItemIteratorC::start(false);
    setWrapAround(wrap);
    m_wildcard = wildcard;
    return found;
}
