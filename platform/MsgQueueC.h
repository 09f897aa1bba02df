#pragma once
#include "platform/Wait.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat
{

// Results of the message-queue operations (Ok = 0).
enum class MsgQueueResultT
{
    Ok = 0,
    Timeout,          // read: no message within the time-out; write: still full
    BufferTooSmall,   // read: the message is kept, bytesRead tells its size
    MessageTooBig,    // write: larger than the queue's maximum message size
    AccessDenied,     // read on a write handle, or write on a read handle
    InvalidHandle,    // an empty handle
    InvalidParameter, // no data, or a message of 0 bytes
};

// A queue of byte messages between threads. A handle either reads or writes.
// Creating a name that still has an open handle gives another handle on the
// same queue (its limits unchanged), so a reader and a writer can meet by
// name. The handle is waitable: signalled while the queue holds messages;
// waiting takes no message.
class MsgQueueC : public WaitHandleC
{
public:
    static constexpr uint32_t NO_LIMIT = 0;

    MsgQueueC() = default;

    // maxMessages NO_LIMIT: no limit on their number. A maximum message size
    // of 0 gives an empty (invalid) handle.
    static MsgQueueC create(const std::string& name, uint32_t maxMessages, uint32_t maxMessageSize,
                            bool readAccess, bool* alreadyExisted = nullptr);

    // Waits up to the time-out for room when the queue is full.
    MsgQueueResultT write(const void* data, uint32_t size, uint32_t timeoutMs);
    // Takes the oldest message, waiting up to the time-out for one. bytesRead
    // is its size (also when the buffer is too small), 0 on any other failure.
    MsgQueueResultT read(void* buffer, uint32_t bufferSize, uint32_t& bytesRead, uint32_t timeoutMs);

    void close()
    {
        WaitHandleC::close();
        m_queue.reset();
    }

    uint32_t messageCount() const;
    uint32_t maxMessages() const;
    uint32_t maxMessageSize() const;
    bool canRead() const { return m_readAccess; }

    struct QueueT;

private:
    std::shared_ptr<QueueT> m_queue;
    bool m_readAccess = false;
};

} // namespace plat
