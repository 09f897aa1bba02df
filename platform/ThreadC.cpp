#include "platform/ThreadC.h"

#include <pthread.h>

#include <climits>
#include <functional>
#include <memory>
#include <type_traits>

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

static_assert(std::is_same_v<pthread_t, unsigned long>, "ThreadC keeps the host thread as an unsigned long");

// An exception leaving the work ends the process (noexcept), as from a
// std::thread.
void* runThread(void* work) noexcept
{
    std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(work))->operator()();
    return nullptr;
}

} // namespace

uint32_t ThreadC::currentId()
{
    if (t_threadId == 0)
        t_threadId = newThreadId();
    return t_threadId;
}

// "Is this the thread itself" is asked through our own id: the body must not
// read m_handle, which its creator may still be assigning.
bool ThreadC::isCurrent() const
{
    return m_id.load() != 0 && m_id.load() == currentId();
}

ThreadC::~ThreadC()
{
    requestStop();
    if (isCurrent()) {
        t_current = nullptr;
        if (m_joinable)
            ::pthread_detach(static_cast<pthread_t>(m_handle));
        return;
    }
    joinHandle();
}

void ThreadC::joinHandle()
{
    if (m_joinable)
        ::pthread_join(static_cast<pthread_t>(m_handle), nullptr);
    m_joinable = false;
}

bool ThreadC::start(BodyT body, int priority)
{
    if (!body || isRunning() || isCurrent())
        return false;
    joinHandle(); // ended already; the join is immediate
    m_stopFlag.store(false);
    m_stopEvent.reset();
    m_finished.reset();
    m_priority.store(priority);
    const uint32_t id = newThreadId();
    m_id.store(id);
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    const auto minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
    ::pthread_attr_setstacksize(&attr, m_stackBytes < minimum ? minimum : m_stackBytes);
    // The finished event is a copy: the body may have destroyed this object.
    auto* work = new std::function<void()>([this, id, finished = m_finished, body = std::move(body)]() mutable {
        t_threadId = id;
        t_current = this;
        body(*this);
        t_current = nullptr;
        finished.set();
    });
    pthread_t handle{};
    const int created = ::pthread_create(&handle, &attr, &runThread, work);
    ::pthread_attr_destroy(&attr);
    if (created != 0) {
        delete work;
        m_finished.set();
        return false;
    }
    m_handle = handle;
    m_joinable = true;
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
    if (!m_joinable)
        return true;
    if (waitForSingle(m_finished, timeoutMs) != WAIT_OBJECT_0)
        return false;
    joinHandle();
    return true;
}

bool ThreadC::isRunning() const
{
    return !m_finished.isSet();
}

} // namespace plat
