/*
 * Gives events their handle operations and keeps the process's table of named ones. The work on an
 * event is done by the detail functions on the shared wait object; a handle without an object
 * answers false. Lookup, clean-up and creation in the table happen under one lock, so two threads
 * that create the same name at once get the same event.
 */
#include "platform/SyncEventC.h"

#include <map>
#include <mutex>

namespace plat
{

namespace
{

struct NamedEventsT
{
    std::mutex mutex;
    // Weak, so that the table does not keep an event alive: it ends with its last handle.
    std::map<std::string, std::weak_ptr<detail::WaitObjectT>> events;
};

NamedEventsT& namedEvents()
{
    // Never deleted, so that static objects may still create named events while the process exits.
    static NamedEventsT* s_named = new NamedEventsT;
    return *s_named;
}

} // namespace

SyncEventC::SyncEventC(bool manualReset, bool initialState)
    : WaitHandleC(detail::createEventObject(manualReset, initialState))
{
}

SyncEventC SyncEventC::create(bool manualReset, bool initialState, const std::string& name, bool* alreadyExisted)
{
    if (alreadyExisted != nullptr)
        *alreadyExisted = false;
    // Unnamed events never enter the table and need no lock.
    if (name.empty())
        return SyncEventC(manualReset, initialState);

    NamedEventsT& named = namedEvents();
    std::lock_guard<std::mutex> lock(named.mutex);
    // Forget names whose events are gone, so the table does not grow.
    for (auto it = named.events.begin(); it != named.events.end();)
        it = it->second.expired() ? named.events.erase(it) : std::next(it);

    SyncEventC event;
    auto found = named.events.find(name);
    if (found != named.events.end()) {
        event.m_object = found->second.lock();
        if (alreadyExisted != nullptr)
            *alreadyExisted = true;
        return event;
    }
    event.m_object = detail::createEventObject(manualReset, initialState);
    named.events[name] = event.m_object;
    return event;
}

bool SyncEventC::set()
{
    if (!m_object)
        return false;
    detail::setEventObject(*m_object);
    return true;
}

bool SyncEventC::reset()
{
    if (!m_object)
        return false;
    detail::resetEventObject(*m_object);
    return true;
}

bool SyncEventC::pulse()
{
    if (!m_object)
        return false;
    detail::pulseEventObject(*m_object);
    return true;
}

bool SyncEventC::isSet() const
{
    return m_object && detail::isEventObjectSet(*m_object);
}

} // namespace plat
