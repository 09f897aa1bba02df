#include "platform/ThreadC.h"

#include <system_error>

namespace plat
{

namespace
{

std::atomic<uint32_t> g_nextThreadId{1};
thread_local uint32_t t_threadId = 0;
// The ThreadC whose body runs on this thread, if any.
thread_local ThreadC* t_current = nullptr;
thread_local int t_priority = ThreadC::PRIORITY_NORMAL;

uint32_t newThreadId()
{
    uint32_t id = g_nextThreadId.fetch_add(1);
    if (id == 0)
        id = g_nextThreadId.fetch_add(1);
    return id;
}

} // namespace

uint32_t ThreadC::currentId()
{
    if (t_threadId == 0)
        t_threadId = newThreadId();
    return t_threadId;
}

// "Is this the thread itself" is asked through our own id: the body must not
// read m_thread, which its creator may still be assigning.
bool ThreadC::isCurrent() const
{
    return m_id.load() != 0 && m_id.load() == currentId();
}

ThreadC::~ThreadC()
{
    requestStop();
    if (isCurrent()) {
        t_current = nullptr;
        if (m_thread.joinable())
            m_thread.detach();
        return;
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool ThreadC::start(BodyT body, int priority)
{
    if (!body || isRunning() || isCurrent())
        return false;
    if (m_thread.joinable())
        m_thread.join(); // ended already; the join is immediate
    m_stopFlag.store(false);
    m_stopEvent.reset();
    m_finished.reset();
    m_priority.store(priority);
    const uint32_t id = newThreadId();
    m_id.store(id);
    try {
        // The finished event is a copy: the body may have destroyed this object.
        m_thread = std::thread([this, id, finished = m_finished, body = std::move(body)]() mutable {
            t_threadId = id;
            t_current = this;
            body(*this);
            t_current = nullptr;
            finished.set();
        });
    } catch (const std::system_error&) {
        m_finished.set();
        return false;
    }
    return true;
}

int ThreadC::currentPriority()
{
    return t_current != nullptr ? t_current->priority() : t_priority;
}

void ThreadC::setCurrentPriority(int priority)
{
    if (t_current != nullptr)
        t_current->setPriority(priority);
    else
        t_priority = priority;
}

void ThreadC::requestStop()
{
    m_stopFlag.store(true);
    m_stopEvent.set();
}

bool ThreadC::join(uint32_t timeoutMs)
{
    if (isCurrent())
        return false;
    if (!m_thread.joinable())
        return true;
    if (waitForSingle(m_finished, timeoutMs) != WAIT_OBJECT_0)
        return false;
    m_thread.join();
    return true;
}

bool ThreadC::isRunning() const
{
    return !m_finished.isSet();
}

} // namespace plat
