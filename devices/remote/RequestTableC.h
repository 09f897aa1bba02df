#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ComChannelC;
class FComMsgHandler;

// The "%F1Q," requests of one dispatcher: request id to handler, and the
// channel their replies go to. The handlers work on the pools, the
// measurement manager, the calibration constants, the event manager's key
// capture, the data flash, the local time and the radio module; each writes
// exactly one "%F1P," line and says whether it went out.
class RequestTableC
{
public:
    using ArgumentsT = std::vector<std::string>;
    using HandlerT = bool (*)(RequestTableC& table, const std::string& transaction, const ArgumentsT& arguments);

    // The shared reply codes.
    static constexpr int RC_NO_ANSWER = 1000;
    static constexpr int RC_UNKNOWN = 1001;
    static constexpr int RC_BAD_ARGUMENTS = 1002;
    static constexpr int RC_ACTION_FAILED = 1003;
    static constexpr const char* REPLY_UNKNOWN = "%F1P,0,0:1001\r\n";

    // Waits of the handlers (on the current clock).
    static constexpr uint32_t POWER_OFF_DELAY_MS = 150;
    static constexpr uint32_t ANGLE_LINE_WAIT_MS = 500;
    static constexpr uint32_t WIFI_SWITCH_WAIT_MS = 1000;
    // The longest SSID and password the module takes.
    static constexpr size_t WIFI_TEXT_MAX = 31;
    // The USB stick's test file.
    static constexpr const char16_t* USB_CHECK_FILE = u"\\Hard Disk\\USBCHECK.TXT";

    // Every entry: device, system, radio, measurement and calibration,
    // main-board pass-through, update and maintenance.
    void registerHandlers();
    // None for an id that is not in the table.
    HandlerT find(int32_t id) const;
    size_t size() const { return m_handlers.size(); }
    std::vector<int32_t> ids() const;

    // Destructive and maintenance requests (raw EDM and board lines and the
    // EDM's raw answer, key capture and key presses, the factory serial
    // number, the clock, power-off and restart, the instrument errors and
    // constants, the pool save, the flash erase and dump, EDM port changes,
    // device messages) are served only on the cable and USB channels: a
    // radio link or the virtual port has no access check.
    static bool isWiredOnly(int32_t id);

    // Adds or replaces one entry.
    void add(int32_t id, HandlerT handler) { m_handlers[id] = handler; }

    // The dispatcher that owns the table (its main-board pass-through).
    void setOwner(FComMsgHandler* owner) { m_owner = owner; }
    FComMsgHandler* owner() const { return m_owner; }
    void setReplyChannel(ComChannelC* channel) { m_channel = channel; }
    ComChannelC* replyChannel() const { return m_channel; }
    // Sends the text (CR LF added when it has none); true when sent.
    bool send(const std::string& text);
    // Formats at most limit characters into a zero-filled buffer and sends
    // them; true when sent.
    bool reply(size_t limit, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // "%F1P,0,0:<code>".
    bool replyCode(int code);

private:
    std::map<int32_t, HandlerT> m_handlers;
    ComChannelC* m_channel = nullptr;
    FComMsgHandler* m_owner = nullptr;
};
