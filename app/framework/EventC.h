#pragma once
#include <cstdint>

// Type codes of the application events.
enum UI_EVENT_TYPE : std::int32_t
{
    UI_EVENT_NONE = 0,
    UI_EVENT_ERROR = 1,
    UI_EVENT_KEY = 2,
    UI_EVENT_TOUCH = 3,
    UI_EVENT_MEASUREMENT = 4,
    UI_EVENT_TIMER = 5,
    UI_EVENT_MIRT = 6,
    UI_EVENT_POOL_DATA = 7,
    UI_EVENT_SERIAL_LINE = 8,
    UI_EVENT_REMOTE = 9,
    UI_EVENT_SERIAL_COMMAND = 10,
    UI_EVENT_STATUS_BAR = 11,
    UI_EVENT_SLEEP = 12,
};

// Base of everything that reaches the handler chain. Events are small heap
// objects: the event source makes them, the main loop owns and deletes them;
// a handler never keeps one beyond the call (it copies what it needs).
class EventC
{
public:
    explicit EventC(std::int32_t type);
    virtual ~EventC();
    // True when the event carries what its kind needs; refined per class.
    virtual bool isSet() const;

    std::int32_t getType() const { return m_type; }

protected:
    EventC(const EventC& other) = default;
    EventC& operator=(const EventC& other) = default;

private:
    std::int32_t m_type;
};
