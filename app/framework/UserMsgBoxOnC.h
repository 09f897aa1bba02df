#pragma once
#include <type_traits>
#include <utility>

#include "app/framework/CommandC.h"
#include "app/framework/EventC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/MsgBoxAdgIC.h"
#include "app/framework/UserMsgBoxRulesC.h"

// The program base of message boxes (every class ending in MsgBoxC or MbxC),
// laid over the message-box adget it derives from: the box keeps the main
// object's periodic and storage checks running on two timers of its own
// while it waits, and reacts to user keys and device messages itself.
// UserMsgBoxC is this class over the message-box adget MsgBoxAdgC.
template <class MsgBoxBaseC>
class UserMsgBoxOnC : public MsgBoxBaseC
{
    static_assert(std::is_base_of_v<MsgBoxAdgIC, MsgBoxBaseC>, "a message box derives from the message-box adget");

public:
    // The arguments of the message-box adget's constructors.
    template <class... ArgsT>
    explicit UserMsgBoxOnC(ArgsT&&... args) : MsgBoxBaseC(std::forward<ArgsT>(args)...)
    {
    }
    ~UserMsgBoxOnC() override
    {
        m_periodicTimer.stop();
        m_storageTimer.stop();
    }

    void handleEvent(EventC* event, CommandC*& command) override
    {
        const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
        if (type != UI_EVENT_KEY && type != UI_EVENT_TIMER && type != UI_EVENT_MIRT)
        {
            MsgBoxBaseC::handleEvent(event, command);
            return;
        }
        if (EventHandlerC* next = this->getNextHandler())
            next->handleEvent(event, command);
        if (type == UI_EVENT_KEY)
            onKey(event, command);
        else if (type == UI_EVENT_TIMER)
            onTimer(event, command);
        else
            onDeviceMessage(event, command);
        if (command != nullptr && command->getTarget() == nullptr)
            command->setTarget(this);
        // Through the box's own filter, which a box may override.
        this->filterCommand(command);
    }

    // True while the box runs, so the dialog below keeps its widgets.
    bool isOverlay() const override { return this->isRunning(); }

    int run() override
    {
        m_periodicTimer.start(UserMsgBoxRulesC::PERIODIC_CHECK_MS);
        m_storageTimer.start(UserMsgBoxRulesC::STORAGE_CHECK_MS);
        return MsgBoxBaseC::run();
    }

    void onTimer(EventC* event, CommandC*& command) override
    {
        if (!UserMsgBoxRulesC::onTimer(m_periodicTimer, m_storageTimer, event, command))
            MsgBoxBaseC::onTimer(event, command);
    }

    void onKey(EventC* event, CommandC*& command) override
    {
        if (command != nullptr)
            return;
        UserMsgBoxRulesC::onUserKey(this->getId(), event, command);
        MsgBoxBaseC::onKey(event, command);
    }

    void onDeviceMessage(EventC* event, CommandC*& command) override
    {
        if (!UserMsgBoxRulesC::onDeviceMessage(this->getId(), event, command))
            MsgBoxBaseC::onDeviceMessage(event, command);
    }

    const EventTimerT& getPeriodicTimer() const { return m_periodicTimer; }
    const EventTimerT& getStorageTimer() const { return m_storageTimer; }

private:
    EventTimerT m_periodicTimer;
    EventTimerT m_storageTimer;
};
