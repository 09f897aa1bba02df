#pragma once
#include <cstdint>

class CommandC;
class EventC;
class EventTimerT;

// What every program message box does besides its own answers while it waits
// modally: the main object's periodic and storage checks run on the box's
// two timers, the user keys keep their quick functions, and device messages
// raise their system boxes (a box never opens itself again). Each answers
// true when it dealt with the event, false when the message-box base is to
// see it.
class UserMsgBoxRulesC
{
public:
    static constexpr std::int32_t PERIODIC_CHECK_MS = 10000;
    static constexpr std::int32_t STORAGE_CHECK_MS = 600000;

    static bool onTimer(const EventTimerT& periodic, const EventTimerT& storage, EventC* event,
                        CommandC*& command);
    static void onUserKey(std::int16_t boxId, EventC* event, CommandC*& command);
    static bool onDeviceMessage(std::int16_t boxId, EventC* event, CommandC*& command);
};
