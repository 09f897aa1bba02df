/*
 * Keeps dialog pointers in a fixed array, with m_head as the index of the top and -1 when empty.
 * The stack never deletes a dialog, and a push onto a full stack changes nothing.
 */
#include "app/framework/DialogStackT.h"

DialogStackT::DialogStackT() : m_slots{}, m_head(-1)
{
}

void DialogStackT::push(DialogAdgC* dialog)
{
    if (isFull())
        return;
    m_slots[++m_head] = dialog;
}

DialogAdgC* DialogStackT::pop()
{
    if (isEmpty())
        return nullptr;
    DialogAdgC* top = m_slots[m_head];
    m_slots[m_head--] = nullptr;
    return top;
}

DialogAdgC* DialogStackT::getTop() const
{
    return isEmpty() ? nullptr : m_slots[m_head];
}

DialogAdgC* DialogStackT::bottom() const
{
    return isEmpty() ? nullptr : m_slots[0];
}

DialogAdgC* DialogStackT::at(int index) const
{
    return index >= 0 && index <= m_head ? m_slots[index] : nullptr;
}

bool DialogStackT::isConsistent() const
{
    if (m_head < -1 || m_head >= CAPACITY)
        return false;
    for (int i = 0; i < CAPACITY; ++i)
    {
        // With m_head at 1, slots 0 and 1 must be filled and the others null, which is why pop
        // clears its slot.
        if ((i <= m_head) != (m_slots[i] != nullptr))
            return false;
    }
    return true;
}
