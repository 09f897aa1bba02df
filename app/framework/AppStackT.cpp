/*
 * Keeps application pointers in a fixed array, where m_head is the index of the top entry and -1
 * means empty; a push onto a full stack is dropped without notice.
 */
#include "app/framework/AppStackT.h"

AppStackT::AppStackT() : m_slots{}, m_head(-1)
{
}

void AppStackT::push(ApplicationC* application)
{
    if (isFull())
        return;
    m_slots[++m_head] = application;
}

ApplicationC* AppStackT::pop()
{
    if (isEmpty())
        return nullptr;
    ApplicationC* top = m_slots[m_head];
    m_slots[m_head--] = nullptr;
    return top;
}

ApplicationC* AppStackT::getTop() const
{
    return isEmpty() ? nullptr : m_slots[m_head];
}

ApplicationC* AppStackT::bottom() const
{
    return isEmpty() ? nullptr : m_slots[0];
}

ApplicationC* AppStackT::at(int index) const
{
    return index >= 0 && index <= m_head ? m_slots[index] : nullptr;
}

bool AppStackT::isConsistent() const
{
    if (m_head < -1 || m_head >= CAPACITY)
        return false;
    for (int i = 0; i < CAPACITY; ++i)
    {
        // Slots up to m_head must be filled and those above it null, which is why pop clears the
        // slot it leaves.
        if ((i <= m_head) != (m_slots[i] != nullptr))
            return false;
    }
    return true;
}
