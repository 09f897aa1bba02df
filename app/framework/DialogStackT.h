#pragma once
#include <cstdint>

class DialogAdgC;

// The fixed dialog stack of an application: thirteen slots and a head index
// (-1 empty, 12 full); slots above the head are null. A push onto a full
// stack does nothing.
class DialogStackT
{
public:
    static constexpr int CAPACITY = 13;

    DialogStackT();

    void push(DialogAdgC* dialog);
    // The topmost dialog taken off, or null when empty.
    DialogAdgC* pop();
    DialogAdgC* getTop() const;
    DialogAdgC* bottom() const;
    // Null above the head.
    DialogAdgC* at(int index) const;
    int count() const { return m_head + 1; }
    int capacity() const { return CAPACITY; }
    bool isEmpty() const { return m_head == -1; }
    bool isFull() const { return m_head == CAPACITY - 1; }
    bool isConsistent() const;

private:
    DialogAdgC* m_slots[CAPACITY];
    std::int16_t m_head;
};
