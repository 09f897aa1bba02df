/*
 * Passes byte messages between threads through a shared queue, which may be found by name. create
 * makes or joins the queue, and each handle shares ownership of it, so it lives until the last one
 * closes. write and read change the deque under the queue's mutex and keep the two events in step
 * with it; when blocked, they wait on an event outside the mutex and then look again.
 */
#include "platform/MsgQueueC.h"

#include "platform/ClockC.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace plat
{

// The queue's two events mirror its state and are changed only under its
// lock: hasMessages (the handle's waitable) while it is not empty, hasRoom
// while it is not full.
struct MsgQueueC::QueueT
{
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> messages;
    uint32_t maxMessages = 0;
    uint32_t maxMessageSize = 0;
    std::shared_ptr<detail::WaitObjectT> hasMessages = detail::createEventObject(true, false);
    std::shared_ptr<detail::WaitObjectT> hasRoom = detail::createEventObject(true, true);

    // Without a limit this is never true, so hasRoom stays set.
    bool full() const { return maxMessages != NO_LIMIT && messages.size() >= maxMessages; }
};

namespace
{

struct NamedQueuesT
{
    std::mutex mutex;
    // Weak, so a name alone keeps no queue alive.
    std::map<std::string, std::weak_ptr<MsgQueueC::QueueT>> queues;
};

NamedQueuesT& namedQueues()
{
    static NamedQueuesT* s_named = new NamedQueuesT;
    return *s_named;
}

uint64_t deadlineFor(uint32_t timeoutMs)
{
    return timeoutMs == INFINITE ? detail::NO_DEADLINE : ClockC::monotonicMs() + timeoutMs;
}

bool waitOn(const std::shared_ptr<detail::WaitObjectT>& object, uint64_t deadline)
{
    const WaitHandleC handle = detail::WaitAccessT::make(object);
    return detail::waitUntil(&handle, 1, false, deadline) == WAIT_OBJECT_0;
}

} // namespace

MsgQueueC MsgQueueC::create(const std::string& name, uint32_t maxMessages, uint32_t maxMessageSize,
                            bool readAccess, bool* alreadyExisted)
{
    if (alreadyExisted != nullptr)
        *alreadyExisted = false;
    MsgQueueC handle;
    if (maxMessageSize == 0)
        return handle;

    std::shared_ptr<QueueT> queue;
    if (!name.empty()) {
        NamedQueuesT& named = namedQueues();
        // Lookup and insertion share one lock, or two threads creating the same name could end up
        // with two queues.
        std::lock_guard<std::mutex> lock(named.mutex);
        // Entries whose last handle is gone are dropped first, so such a name starts a new queue
        // with the limits given now.
        for (auto it = named.queues.begin(); it != named.queues.end();)
            it = it->second.expired() ? named.queues.erase(it) : std::next(it);
        auto found = named.queues.find(name);
        if (found != named.queues.end()) {
            queue = found->second.lock();
            if (alreadyExisted != nullptr)
                *alreadyExisted = true;
        } else {
            queue = std::make_shared<QueueT>();
            queue->maxMessages = maxMessages;
            queue->maxMessageSize = maxMessageSize;
            named.queues[name] = queue;
        }
    } else {
        queue = std::make_shared<QueueT>();
        queue->maxMessages = maxMessages;
        queue->maxMessageSize = maxMessageSize;
    }
    // A write handle gets this event too: waiting on it tells of messages, not of room.
    handle.m_object = queue->hasMessages;
    handle.m_queue = std::move(queue);
    handle.m_readAccess = readAccess;
    return handle;
}

MsgQueueResultT MsgQueueC::write(const void* data, uint32_t size, uint32_t timeoutMs)
{
    if (!m_queue)
        return MsgQueueResultT::InvalidHandle;
    if (m_readAccess)
        return MsgQueueResultT::AccessDenied;
    if (data == nullptr || size == 0)
        return MsgQueueResultT::InvalidParameter;
    if (size > m_queue->maxMessageSize)
        return MsgQueueResultT::MessageTooBig;

    // Taken once, so a writer that loses the freed room to another and waits again gets no fresh
    // time-out.
    const uint64_t deadline = deadlineFor(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_queue->mutex);
            if (!m_queue->full()) {
                const auto* bytes = static_cast<const uint8_t*>(data);
                m_queue->messages.emplace_back(bytes, bytes + size);
                // Only the step from empty to one message changes this event. With a maximum of 2,
                // the first write sets hasMessages and the second resets hasRoom; with 1, a single
                // write does both.
                if (m_queue->messages.size() == 1)
                    detail::setEventObject(*m_queue->hasMessages);
                if (m_queue->full())
                    detail::resetEventObject(*m_queue->hasRoom);
                return MsgQueueResultT::Ok;
            }
        }
        // The event is only a hint: another writer may fill the room before this thread gets the
        // mutex, hence the loop.
        if (!waitOn(m_queue->hasRoom, deadline))
            return MsgQueueResultT::Timeout;
    }
}

MsgQueueResultT MsgQueueC::read(void* buffer, uint32_t bufferSize, uint32_t& bytesRead, uint32_t timeoutMs)
{
    bytesRead = 0;
    if (!m_queue)
        return MsgQueueResultT::InvalidHandle;
    if (!m_readAccess)
        return MsgQueueResultT::AccessDenied;

    const uint64_t deadline = deadlineFor(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_queue->mutex);
            if (!m_queue->messages.empty()) {
                const std::vector<uint8_t>& message = m_queue->messages.front();
                bytesRead = static_cast<uint32_t>(message.size());
                // The message stays at the front, so the caller can read again with a buffer of
                // bytesRead bytes.
                if (buffer == nullptr || bufferSize < message.size())
                    return MsgQueueResultT::BufferTooSmall;
                std::memcpy(buffer, message.data(), message.size());
                // Asked before the removal, as afterwards the queue is no longer full and blocked
                // writers would not be woken.
                const bool wasFull = m_queue->full();
                m_queue->messages.pop_front();
                if (m_queue->messages.empty())
                    detail::resetEventObject(*m_queue->hasMessages);
                if (wasFull)
                    detail::setEventObject(*m_queue->hasRoom);
                return MsgQueueResultT::Ok;
            }
        }
        if (!waitOn(m_queue->hasMessages, deadline))
            return MsgQueueResultT::Timeout;
    }
}

uint32_t MsgQueueC::messageCount() const
{
    if (!m_queue)
        return 0;
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    return static_cast<uint32_t>(m_queue->messages.size());
}

uint32_t MsgQueueC::maxMessages() const
{
    // Set before the queue is shared and not changed afterwards, so it is read without the mutex.
    return m_queue ? m_queue->maxMessages : 0;
}

uint32_t MsgQueueC::maxMessageSize() const
{
    return m_queue ? m_queue->maxMessageSize : 0;
}

} // namespace plat
