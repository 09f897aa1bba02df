#include "app/framework/KeyEvtC.h"

KeyEvtC::KeyEvtC(std::int32_t keyCode, char16_t character) : EventC(UI_EVENT_KEY), m_keyCode(keyCode), m_character(character)
{
}

KeyEvtC::KeyEvtC(const KeyEvtC& other) : EventC(other), m_keyCode(other.m_keyCode), m_character(other.m_character)
{
}

KeyEvtC& KeyEvtC::operator=(const KeyEvtC& other)
{
    if (this != &other)
    {
        EventC::operator=(other);
        m_keyCode = other.m_keyCode;
        m_character = other.m_character;
    }
    return *this;
}

KeyEvtC::~KeyEvtC() = default;

bool KeyEvtC::isSet() const
{
    return getType() == UI_EVENT_KEY && m_keyCode != 0;
}

KeyEvtC* KeyEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_KEY ? static_cast<KeyEvtC*>(event) : nullptr;
}

const KeyEvtC* KeyEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_KEY ? static_cast<const KeyEvtC*>(event) : nullptr;
}
