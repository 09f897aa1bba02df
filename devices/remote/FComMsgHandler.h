#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devices/gnss/GnssAnswerContextT.h"
#include "devices/remote/RequestTableC.h"
#include "devices/remote/TextCommandTableC.h"

class ComChannelC;
class ComPortC;

// The line dispatcher of one communication channel, embedded in it. The
// channel's reader hands it every received text that holds CR LF: "%F1Q,"
// requests go to the request table, GNSS answers to the GNSS link, a
// one-letter probe ("a", "b", or "c" while no serial transfer is open in the
// event manager) is answered, "GET/", "SET/" and "MEAS/" text commands run
// from the text command table, and every other line becomes a text-line
// event for the application library. Replies go to the owning channel.
class FComMsgHandler
{
public:
    using ArgumentsT = std::vector<std::string>;
    // Results of the request table.
    static constexpr int RC_UNKNOWN_REQUEST = 1001;

    FComMsgHandler();
    FComMsgHandler(const FComMsgHandler&) = delete;
    FComMsgHandler& operator=(const FComMsgHandler&) = delete;

    // The channel that answers the requests, the text commands and the GNSS
    // link of this handler (the owning channel).
    void setReplyChannels(ComChannelC* channel);
    ComChannelC* replyChannel() const { return m_requestChannel; }

    // Classifies the text up to its first NUL (more than one CR LF is still
    // one line) and runs its branch; the branch's result.
    int dispatchLine(const char* line);

    // "%F1Q,<id>[,<transaction>]:<arguments>" or "%R1Q,...": id, transaction
    // ("0" without one) and arguments; false when it cannot be parsed. The
    // prefix is not looked at.
    static bool parseRequest(const char* line, int32_t& id, std::string& transaction, ArgumentsT& arguments);
    // Fills the request table (once, by the constructor).
    void registerHandlers();
    // Runs the request's handler; an id not in the table (-1: the line did
    // not parse), or one served only on the wired channels arriving on
    // another, answers "%F1P,0,0:1001". Whether the reply went out.
    bool dispatchRequest(int32_t id, const std::string& transaction, const ArgumentsT& arguments);
    const RequestTableC& requests() const { return m_requests; }
    // Set by the cable and USB channels: they alone serve the destructive and
    // maintenance requests.
    void setWiredChannel(bool wired) { m_wired = wired; }
    bool isWiredChannel() const { return m_wired; }

    // Main-board pass-through: queues the command line (CR LF included) with
    // the main-board controller for a reply on this channel and waits; when
    // the board answered, sends the reply the controller built from its
    // answer, otherwise "%F1P,0,0:1000". Whether the reply went out.
    bool sendToMainBoard(const std::string& line, unsigned long waitMs, int32_t type);
    // prefix + argument + CR LF to the board when the argument has exactly
    // the required length, else "%F1P,0,0:1002" and nothing is sent.
    bool sendPrefixedCommand(const char* prefix, const std::string& argument, size_t length, unsigned long waitMs);
    // The prefix, the arguments separated by "," and CR LF.
    static std::string joinCommand(const char* prefix, const ArgumentsT& arguments);

    // On the upper-cased, left-trimmed copy: the command word and its
    // arguments; false (after "@E103" for a non-numeric argument) when the
    // command is not to run.
    bool parseTextCommand(const std::string& line, std::string& word, ArgumentsT& arguments);
    bool executeTextCommand(const std::string& word, const ArgumentsT& arguments);
    const TextCommandTableC& textCommands() const { return m_textCommands; }

    // An optional sign, then digits and at most one point, not first; the
    // empty text passes, a sign alone does not.
    static bool isNumericText(const std::string& text);
    // "$...*hh" CR LF: the exclusive-or of the characters between "$" and
    // "*" as two upper-case hexadecimal digits.
    static bool checkNmeaChecksum(const char* line);
    // Applies parity, data bits and baud rate to an open serial port.
    static bool applyPortSettings(ComPortC* port, uint8_t parity, uint8_t dataBits, uint32_t baud);
    // The value of the first count characters as decimal digits.
    static uint32_t parseDecimalDigits(const char* text, size_t count);

private:
    void buildTextCommandTable();
    int dispatchGnss(const std::string& line, bool bestpos, bool acknowledgedPos);
    int runTextCommand(const std::string& upper);

    TextCommandTableC m_textCommands;
    RequestTableC m_requests;
    bool m_wired = false;
    GnssAnswerContextT m_gnssContext;
    ComChannelC* m_requestChannel = nullptr;
    ComChannelC* m_gnssChannel = nullptr;
};
