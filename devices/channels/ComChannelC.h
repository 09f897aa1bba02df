#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "devices/channels/ComPortC.h"
#include "devices/remote/ChannelListenerC.h"
#include "devices/remote/FComMsgHandler.h"
#include "platform/CriticalSectionC.h"
#include "platform/ThreadC.h"

// A communication channel of the remote command server: a port, a reader
// thread that cuts the received bytes into requests, the reply text and the
// channel's own line dispatcher. Replies from any thread go out through
// sendText, buildReply and flushReply.
class ComChannelC
{
public:
    // What a run of received bytes that never reached the channel held (a
    // radio payload dropped for want of room), gathered as they are lost: a
    // line end among them; content (anything but CR and LF) before the first
    // line end, after the last one; the lines with content wholly among them.
    struct LostBytesT
    {
        bool lineEnd = false;
        bool headContent = false;
        bool tailContent = false;
        uint32_t wholeLines = 0;
        void take(const char* bytes, unsigned long count);
    };

    static constexpr unsigned long RECEIVE_CAPACITY = 3073;
    static constexpr uint32_t STOP_WAIT_MS = 2000;
    // sendText and flushReply.
    static constexpr short SEND_OK = 0;
    static constexpr short SEND_FAILED = 3;
    // The answer to a line longer than the receive buffer, once its line
    // end has come (the application's answer to a line it cannot take).
    static constexpr const char* LINE_TOO_LONG_REPLY = "@E174";

    virtual ~ComChannelC();

    virtual bool init();
    virtual bool start();
    virtual bool stop();
    virtual short sendText(const char* text);
    virtual short flushReply();
    virtual void buildReply(const char* text, long code);
    virtual bool read(void* buffer, unsigned long size, unsigned long& count);
    virtual bool write(const void* buffer, unsigned long size, unsigned long& count);
    virtual bool purge();
    virtual bool isPortOpen();
    virtual void addListeners();
    virtual ChannelListenerC* findListener(const char* buffer, unsigned long length);

    // One pass of the reader: read once after what is buffered, then offer
    // the buffer to the listeners and look for a complete line.
    void receiveOnce();
    // Received bytes that came another way (a radio module's payload), taken
    // as the reader takes a read: lines, listeners, a line too long.
    void takeBytes(const char* bytes, unsigned long count);
    // Bytes lost between what was taken and what comes next: the lines they
    // cut or hold are no requests. They are dropped up to the line end that
    // closes the loss and answered once as a line too long (at once when the
    // loss ended with a line end); lines that were lost empty get nothing.
    // Nothing of a cut line reaches the application.
    void takeLost(const LostBytesT& lost);

    FComMsgHandler& msgHandler() { return m_handler; }
    // The channel's link number: the lines it hands the application carry
    // it, so their replies come back here.
    uint32_t linkId() const { return m_linkId; }
    ComPortC* port() const { return m_port.get(); }
    bool isReaderRunning() const { return m_reader.isRunning(); }
    // What the reader holds (for tests and diagnostics).
    const char* received() const { return m_buffer.get(); }
    unsigned long receivedLength() const { return m_length; }
    std::string replyText();

protected:
    // usbReader: the reader waits for each read and clears the buffer when a
    // read fails; listens: the buffer is offered to the listeners.
    ComChannelC(ComPortC* port, const char* overflowTrace, bool usbReader);

    void setPort(ComPortC* port);
    // Creates the reader thread once; false when it cannot run.
    bool startReader();
    void addListener(ChannelListenerC* listener);
    size_t listenerCount() const { return m_listeners.size(); }

private:
    void runReader();
    void clearBuffer();
    // What the buffer holds after a read: the listeners, a complete line, an
    // overflow.
    void takeReceived();
    // What the buffer holds, as one line: a listener's, a complete line, an
    // overflow.
    void takeLine();

    plat::ThreadC m_reader{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<ComPortC> m_port;
    std::unique_ptr<char[]> m_buffer;
    unsigned long m_length = 0;
    // The buffer overflowed: what comes up to the next line end is dropped.
    bool m_overflowed = false;
    std::string m_reply;
    FComMsgHandler m_handler;
    plat::CriticalSectionC m_replyLock;
    std::vector<std::unique_ptr<ChannelListenerC>> m_listeners;
    const char* m_overflowTrace;
    bool m_usbReader;
    uint32_t m_linkId;
};
