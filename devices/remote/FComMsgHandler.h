#pragma once

class ComChannelC;

// The line dispatcher of one communication channel, embedded in it. The
// channel's reader hands it every received text that holds CR LF; so far
// every line becomes a text-line event for the application library.
class FComMsgHandler
{
public:
    FComMsgHandler() = default;
    FComMsgHandler(const FComMsgHandler&) = delete;
    FComMsgHandler& operator=(const FComMsgHandler&) = delete;

    // The channel that answers the requests, the text commands and the GNSS
    // link of this handler (the owning channel).
    void setReplyChannels(ComChannelC* channel);
    ComChannelC* replyChannel() const { return m_requestChannel; }

    // The text up to its first NUL, without its last two characters, goes to
    // the event queue as one text line (more than one CR LF included); 1.
    int dispatchLine(const char* line);

private:
    ComChannelC* m_requestChannel = nullptr;
    ComChannelC* m_textCommandChannel = nullptr;
    ComChannelC* m_gnssChannel = nullptr;
};
