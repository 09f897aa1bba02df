#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A key: the application key code and its character (0xFFFF for none).
// A device key without an application code is kept as code 0 and is not set.
class KeyEvtC : public EventC
{
public:
    KeyEvtC(std::int32_t keyCode, char16_t character);
    KeyEvtC(const KeyEvtC& other);
    KeyEvtC& operator=(const KeyEvtC& other);
    ~KeyEvtC() override;

    bool isSet() const override;
    std::int32_t getKeyCode() const { return m_keyCode; }
    char16_t getChar() const { return m_character; }

    // The event itself when it is of this class, else null (also for null).
    static KeyEvtC* fromEvent(EventC* event);
    static const KeyEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_keyCode;
    char16_t m_character;
};
