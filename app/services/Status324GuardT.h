#pragma once
#include <cstdint>

// Keeps status 324 on for a measurement that needs it: start switches it on
// when it was readable and off, end puts the previous value back. An
// unreadable status counts as on.
class Status324GuardT
{
public:
    Status324GuardT();

    void start();
    void end();
    bool isChanged() const { return m_changed; }

private:
    std::int16_t m_previous;
    bool m_changed;
};
