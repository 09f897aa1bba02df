#pragma once
#include <cstdint>

// A fixed stack of N object pointers with a head index (-1 empty, N - 1
// full); slots above the head are null. A push onto a full stack does
// nothing. The framework keeps its applications and dialogs in these so that
// a runaway program can never grow them.
template <typename T, int N>
class FixedStackT
{
public:
    static constexpr int CAPACITY = N;

    FixedStackT() : m_slots{}, m_head(-1) {}

    void push(T* item)
    {
        if (isFull())
            return;
        m_slots[++m_head] = item;
    }
    // The topmost item taken off, or null when empty.
    T* pop()
    {
        if (isEmpty())
            return nullptr;
        T* top = m_slots[m_head];
        m_slots[m_head--] = nullptr;
        return top;
    }
    T* getTop() const { return isEmpty() ? nullptr : m_slots[m_head]; }
    T* bottom() const { return isEmpty() ? nullptr : m_slots[0]; }
    // Null above the head.
    T* at(int index) const { return index >= 0 && index <= m_head ? m_slots[index] : nullptr; }
    int count() const { return m_head + 1; }
    int capacity() const { return CAPACITY; }
    bool isEmpty() const { return m_head == -1; }
    bool isFull() const { return m_head == CAPACITY - 1; }
    bool isConsistent() const
    {
        if (m_head < -1 || m_head >= CAPACITY)
            return false;
        for (int i = 0; i < CAPACITY; ++i)
        {
            if ((i <= m_head) != (m_slots[i] != nullptr))
                return false;
        }
        return true;
    }

private:
    T* m_slots[N];
    std::int16_t m_head;
};
