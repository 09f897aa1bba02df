#pragma once
#include <cstdint>

class ApplicationC;

// The fixed application stack of the main object: six slots and a head index
// (-1 empty, 5 full); slots above the head are null. A push onto a full
// stack does nothing.
class AppStackT
{
public:
    static constexpr int CAPACITY = 6;

    AppStackT();

    void push(ApplicationC* application);
    // The topmost application taken off, or null when empty.
    ApplicationC* pop();
    ApplicationC* getTop() const;
    ApplicationC* bottom() const;
    // Null above the head.
    ApplicationC* at(int index) const;
    int count() const { return m_head + 1; }
    int capacity() const { return CAPACITY; }
    bool isEmpty() const { return m_head == -1; }
    bool isFull() const { return m_head == CAPACITY - 1; }
    bool isConsistent() const;

private:
    ApplicationC* m_slots[CAPACITY];
    std::int16_t m_head;
};
