#include "app/graphics/DialogWdgMementoC.h"

DialogWdgMementoC::DialogWdgMementoC() : m_state()
{
}

DialogWdgMementoC::DialogWdgMementoC(const DialogWdgStateT& state) : m_state(state)
{
}

DialogWdgMementoC::~DialogWdgMementoC() = default;

void DialogWdgMementoC::setState(const DialogWdgStateT* state)
{
    if (state != nullptr)
    {
        m_state = *state;
        return;
    }
    m_state.valid = false;
    m_state.shownPage = -1;
}

bool DialogWdgMementoC::toText(char16_t* buffer, int capacity, int& written) const
{
    written = 0;
    auto put = [&](int value) {
        if (buffer == nullptr || written >= capacity)
            return false;
        buffer[written++] = static_cast<char16_t>(value);
        return true;
    };
    if (!put(u'*') || !put(u'1') || !put(u'0' + m_state.pageCount) || !put(u'0' + m_state.shownPage))
        return false;
    int pages = m_state.pageCount < 4 ? m_state.pageCount : 4;
    if (pages < 0)
        pages = 0;
    for (int i = 0; i < pages; ++i)
    {
        const DialogWdgStateT::PageStateT& page = m_state.pages[i];
        if (page.focusIndex >= 80)
            return false;
        if (!put(u'0' + page.focusIndex) || !put(u'0' + page.softkeyLevel))
            return false;
    }
    return m_state.pageCount <= 4;
}

bool DialogWdgMementoC::fromText(const char16_t* text, int length)
{
    if (text == nullptr || length < 4 || text[0] != u'*' || text[1] != u'1')
        return false;
    const int count = text[2] - u'0';
    const int shown = text[3] - u'0';
    // A count outside the tree's range cannot describe any dialog.
    if (count < 0 || count > DialogWdgStateT::MAX_PAGES)
        return false;
    m_state.pageCount = static_cast<std::int16_t>(count);
    m_state.shownPage = static_cast<std::int16_t>(shown);
    m_state.valid = false;
    const int pages = count < 4 ? count : 4;
    int at = 4;
    for (int i = 0; i < pages; ++i)
    {
        if (at + 2 > length)
            return false;
        m_state.pages[i].present = true;
        m_state.pages[i].caption = -1;
        m_state.pages[i].focusIndex = static_cast<std::int16_t>(text[at] - u'0');
        m_state.pages[i].softkeyLevel = static_cast<std::int16_t>(text[at + 1] - u'0');
        at += 2;
    }
    for (int i = pages; i < count; ++i)
    {
        m_state.pages[i].present = true;
        m_state.pages[i].caption = -1;
        m_state.pages[i].focusIndex = -1;
        m_state.pages[i].softkeyLevel = 0;
    }
    m_state.valid = true;
    return true;
}
