#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// One line received on a communication channel, kept in a fixed zero-filled
// buffer: at most LINE_SIZE - 1 characters, always terminated.
class SerialIOEvtC : public EventC
{
public:
    static constexpr int LINE_SIZE = 1024;

    // line: zero-terminated 8-bit text, or null for an empty line; wired:
    // it came on the cable or USB channel (radio peers and the virtual port
    // may not run destructive commands).
    explicit SerialIOEvtC(const char* line, bool wired = false);
    SerialIOEvtC(const SerialIOEvtC& other);
    SerialIOEvtC& operator=(const SerialIOEvtC& other);
    ~SerialIOEvtC() override;

    const char* getLine() const { return m_line; }
    bool isWired() const { return m_wired; }

private:
    char m_line[LINE_SIZE];
    bool m_wired;
};

// The event as a SerialIOEvtC when it is one, else null (also for null).
SerialIOEvtC* toSerialIOEvt(EventC* event);
const SerialIOEvtC* toSerialIOEvt(const EventC* event);
