#pragma once
#include <cstdint>

#include "app/framework/SystemMsgBoxesIC.h"

// The system message boxes that the main object and every waiting message
// box raise for device messages and their checks, and the process-wide list
// of device messages postponed while an upload ran.
class SystemMsgBoxesC : public SystemMsgBoxesIC
{
public:
    static constexpr int MAX_POSTPONED = 64;

    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    // Empties the slot it holds and deletes it; the list is emptied.
    static void destroyInstance();

    bool runBox(BoxT box, std::int32_t code, int& answer) override;
    void queuePostponedMessages() override;

    // Appends a code in arrival order; a full list drops it with a trace.
    static void postponeDeviceMessage(std::int32_t code);
    static int getPostponedCount();
    static void clearPostponed();

private:
    static SystemMsgBoxesC* s_instance;
};
