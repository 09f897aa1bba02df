/*
 * Sorts each received line by how it begins and runs the matching branch. Requests are parsed into
 * id, transaction and arguments and go through the request table, whose handlers come back here to
 * reach the main board; text commands take a similar path through their own table. GNSS lines are
 * cut into a type and fields for the GNSS link, and what no branch claims is sent to the
 * application as an event. The tests run from special to general, so their order matters.
 * setReplyChannels must have run before a line can be answered.
 */
#include "devices/remote/FComMsgHandler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/channels/SerialPortC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "devices/interface/TSCOMStrEventC.h"
#include "devices/remote/SplitFields.h"
#include "devices/sensors/SMMCtrlC.h"
#include "platform/DebugOutput.h"

namespace
{
const char* const FCOM_REQUEST_PREFIX = "%F1Q,";
// Must match the length of the prefix above; parseRequest takes it as the position where the id
// starts.
const size_t FCOM_PREFIX_LENGTH = 5;
// One byte is kept for the NUL, so a line whose CR LF does not lie within the first 255 characters
// fails the checksum test.
const size_t FCOM_NMEA_BUFFER = 256;
const char* const FCOM_SOURCE = "devices/remote/FComMsgHandler.cpp";
const char* const FCOM_CATEGORY = "REMOTE";

bool fcomStartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length test is needed first.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Splits a text at a separator into texts by the rules of splitFields; false
// when they refuse it. The list has no bound of its own (the line's length
// bounds it): a request or command with many arguments is the handler's to
// judge, as any other argument count.
bool fcomSplit(const std::string& text, char separator, std::vector<std::string>& out)
{
    // The splitter works on a writable, NUL-terminated buffer; the copy keeps the caller's text
    // unchanged.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return splitFieldsWith(copy.data(), separator, [&out](const char* field) {
               out.emplace_back(field);
               return true;
           }) == 0;
}

// A field list over texts that outlive it.
void fcomFieldList(std::vector<std::string>& texts, FieldListC& list)
{
    list.clear();
    for (std::string& t : texts)
        list.append(t.c_str());
}
} // namespace

FComMsgHandler::FComMsgHandler()
{
    // The table gets this object's address, through which its handlers call sendToMainBoard and
    // sendPrefixedCommand; the object must therefore stay where it was built.
    m_requests.setOwner(this);
    buildTextCommandTable();
    registerHandlers();
}

void FComMsgHandler::registerHandlers()
{
    m_requests.registerHandlers();
}

void FComMsgHandler::buildTextCommandTable()
{
    m_textCommands.build();
}

// All four users switch together, so an answer leaves on the link its line came in on.
void FComMsgHandler::setReplyChannels(ComChannelC* channel)
{
    m_requestChannel = channel;
    m_textCommands.setReplyChannel(channel);
    m_requests.setReplyChannel(channel);
    m_gnssChannel = channel;
}

// ---- classification ---------------------------------------------------------------------

int FComMsgHandler::dispatchLine(const char* line)
{
    if (line == nullptr)
        return 0;
    // Line ends in front of a line are the client clearing the link; a line
    // that holds nothing else is empty and gets no answer (the reply channel
    // is already this one's), unless an exchange of this link's lines runs:
    // a file sent line by line holds empty lines of its own.
    while (*line == '\r' || *line == '\n')
        ++line;
    if (*line == '\0')
    {
        EventMgrC* events = EventMgrC::getInstance();
        const uint32_t link = m_requestChannel != nullptr ? m_requestChannel->linkId() : 0;
        const uint32_t held = events->heldLink();
        // Link 0 stands for no holder here: without an open transfer, an empty line passes only if
        // a non-zero link is held and it is this one.
        if (!events->isSerialTransferOpen() && (held == 0 || held != link))
            return 0;
        events->SendEvent(TSCOMStrEventC(std::string(), m_wired, link));
        return 1;
    }
    const std::string text(line);
    if (text.size() >= FCOM_PREFIX_LENGTH && fcomStartsWith(text, FCOM_REQUEST_PREFIX))
    {
        int32_t id = -1;
        std::string transaction;
        ArgumentsT arguments;
        if (!parseRequest(line, id, transaction, arguments))
        {
            // A failed parse may already have stored a real id, for instance when the line end is
            // missing, so everything is reset. The id -1 then leads to the unknown-request answer
            // instead of running a handler on half a request.
            id = -1;
            transaction = "0";
            arguments.clear();
        }
        return dispatchRequest(id, transaction, arguments) ? 1 : 0;
    }
    if (fcomStartsWith(text, "#BESTPOS"))
        return dispatchGnss(text, true, false);
    // This must come before the general "$PQRVR," test, which matches the same lines.
    if (fcomStartsWith(text, "$PQRVR,ACK,POS,"))
        return dispatchGnss(text, false, true);
    if (fcomStartsWith(text, "$PQRVR,") && checkNmeaChecksum(line))
        return dispatchGnss(text, false, false);
    // A lone "c" is the computer's cancel while a serial transfer runs: the
    // transfer's line then, the probe's "?" otherwise.
    if (text == "a\r\n" || text == "b\r\n" ||
        (text == "c\r\n" && !EventMgrC::getInstance()->isSerialTransferOpen()))
    {
        if (m_requestChannel != nullptr)
            m_requestChannel->sendText("?");
        return 1;
    }
    std::string upper = text;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Leading blanks are dropped on the copy only, so "  get/..." is recognised as "GET/..." while
    // the event further down still carries the text as received. A text of blanks alone becomes
    // empty.
    upper.erase(0, upper.find_first_not_of(' ') == std::string::npos ? upper.size() : upper.find_first_not_of(' '));
    if (upper.size() > 4 && (fcomStartsWith(upper, "GET/") || fcomStartsWith(upper, "SET/") ||
                             fcomStartsWith(upper, "MEAS/")))
        return runTextCommand(upper);
    // Anything else is the application's: the line without its line end.
    const std::string event(text, 0, text.size() >= 2 ? text.size() - 2 : 0);
    EventMgrC::getInstance()->SendEvent(
        TSCOMStrEventC(event, m_wired, m_requestChannel != nullptr ? m_requestChannel->linkId() : 0));
    return 1;
}

// Reduces both line formats to a type and a list of fields. If the delimiters are missing or out
// of order, the list stays empty and the type is still passed on.
int FComMsgHandler::dispatchGnss(const std::string& line, bool bestpos, bool acknowledgedPos)
{
    std::string type;
    std::vector<std::string> texts;
    if (bestpos)
    {
        type = "BESTPOS";
        const size_t semicolon = line.find(';');
        const size_t star = line.find('*');
        // The fields lie between the semicolon and the star; the header in front of the semicolon
        // is dropped.
        if (semicolon != std::string::npos && star != std::string::npos && star > semicolon)
            fcomSplit(line.substr(semicolon + 1, star - semicolon - 1), ',', texts);
    }
    else
    {
        const size_t from = std::strlen("$PQRVR,");
        size_t end = line.find(',', from);
        type = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // An acknowledgement takes the next field into its type: "$PQRVR,ACK,XYZ,1*hh" gives the
        // type "ACK,XYZ" and the single field "1". Moving end past that name keeps it out of the
        // fields.
        if (type == "ACK" && end != std::string::npos)
        {
            const size_t next = line.find(',', end + 1);
            type = "ACK," + line.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
            end = next;
        }
        const size_t star = line.find('*');
        if (end != std::string::npos && star != std::string::npos && star > end)
            fcomSplit(line.substr(end + 1, star - end - 1), ',', texts);
    }
    KxrLinkIC* link = KxrLinkIC::instance();
    if (link == nullptr)
        return 0;
    // An acknowledged position is parsed like the rest but is not compared with the awaited
    // answer.
    if (!acknowledgedPos && link->matchAnswer(type))
        link->signalAnswer();
    FieldListC fields;
    fcomFieldList(texts, fields);
    return link->parseGnssLine(m_gnssContext, type, fields);
}

// ---- requests ---------------------------------------------------------------------------

bool FComMsgHandler::parseRequest(const char* line, int32_t& id, std::string& transaction, ArgumentsT& arguments)
{
    if (line == nullptr)
        return false;
    const std::string text(line);
    const size_t colon = text.find(':');
    // The id starts at index 5, so the colon can be at 6 at the earliest; this refuses an empty id
    // such as "%F1Q,:".
    if (colon == std::string::npos || colon < FCOM_PREFIX_LENGTH + 1)
        return false;
    const size_t comma = text.find(',', FCOM_PREFIX_LENGTH);
    std::string idText;
    // A comma behind the colon separates arguments and does not start a transaction. In
    // "%F1Q,10001,7:1" the comma is at 10 and the colon at 12, giving id 10001 and transaction
    // "7"; in "%F1Q,10051:0,1" the comma comes later and the transaction is "0".
    if (comma == std::string::npos || comma > colon)
    {
        idText = text.substr(FCOM_PREFIX_LENGTH, colon - FCOM_PREFIX_LENGTH);
        transaction = "0";
    }
    else
    {
        idText = text.substr(FCOM_PREFIX_LENGTH, comma - FCOM_PREFIX_LENGTH);
        transaction = text.substr(comma + 1, colon - comma - 1);
    }
    // Leading digits, as the usual conversion reads them; text reads as 0.
    // An id beyond the signed 32 bits is no id (never one taken modulo 2^32).
    errno = 0;
    const long long number = std::strtoll(idText.c_str(), nullptr, 10);
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    id = static_cast<int32_t>(number);
    arguments.clear();
    std::string rest = text.substr(colon + 1);
    // These two ids get all that follows the colon as one argument, commas and line end included.
    // For 10100 the CR LF is needed, because the text goes to the board as it is.
    if (id == 10100 || id == 1008)
    {
        arguments.push_back(rest);
        return true;
    }
    size_t cut = rest.find('\r');
    if (cut == std::string::npos)
        cut = rest.find('\n');
    // A request without a line end is refused as incomplete.
    if (cut == std::string::npos)
        return false;
    rest.erase(cut);
    return fcomSplit(rest, ',', arguments);
}

bool FComMsgHandler::dispatchRequest(int32_t id, const std::string& transaction, const ArgumentsT& arguments)
{
    RequestTableC::HandlerT handler = m_requests.find(id);
    // The wired test follows the lookup, and clearing the handler makes the refusal look exactly
    // like an unknown id to the client.
    if (handler != nullptr && !m_wired && RequestTableC::isWiredOnly(id))
    {
        // As if unknown: the request does nothing here.
        plat::debugOutput(FCOM_SOURCE, FCOM_CATEGORY, "request %d refused: served only on the cable and USB\n",
                          int(id));
        handler = nullptr;
    }
    if (handler == nullptr)
        return m_requests.send(RequestTableC::REPLY_UNKNOWN);
    return handler(m_requests, transaction, arguments);
}

// ---- main-board pass-through ---------------------------------------------------------------

bool FComMsgHandler::sendToMainBoard(const std::string& line, unsigned long waitMs, int32_t type)
{
    if (m_requestChannel == nullptr)
        return false;
    SmmCommandT command;
    command.text = line;
    command.type = type;
    command.mode = SmmCommandT::MODE_COMMAND;
    command.replyChannel = m_requestChannel;
    // Sending the fallback text counts as success too, so a caller cannot tell from true whether
    // the board answered.
    if (SMMCtrlC::getInstance()->sendQueued(std::move(command), waitMs) != SMMCtrlC::RESULT_DONE)
        return m_requestChannel->sendText("%F1P,0,0:1000\r\n") == ComChannelC::SEND_OK;
    return m_requestChannel->flushReply() == ComChannelC::SEND_OK;
}

bool FComMsgHandler::sendPrefixedCommand(const char* prefix, const std::string& argument, size_t length,
                                         unsigned long waitMs)
{
    // With "PM:" and length 1, the argument "2" is sent as "PM:2" and CR LF, while "12" or an
    // empty argument is refused before anything reaches the board.
    if (argument.size() != length)
        return m_requests.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return sendToMainBoard(std::string(prefix) + argument + "\r\n", waitMs, 0);
}

// Neither count nor content is checked, which is left to the caller; an empty list gives the
// prefix and CR LF alone.
std::string FComMsgHandler::joinCommand(const char* prefix, const ArgumentsT& arguments)
{
    std::string line = prefix;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (i > 0)
            line += ",";
        line += arguments[i];
    }
    return line + "\r\n";
}

// ---- text commands ----------------------------------------------------------------------

int FComMsgHandler::runTextCommand(const std::string& upper)
{
    std::string word;
    ArgumentsT arguments;
    // The result 0 also covers a command already answered with "@E103", so it does not mean that
    // the client heard nothing.
    if (!parseTextCommand(upper, word, arguments))
        return 0;
    return executeTextCommand(word, arguments) ? 1 : 0;
}

bool FComMsgHandler::parseTextCommand(const std::string& line, std::string& word, ArgumentsT& arguments)
{
    arguments.clear();
    const size_t cr = line.find('\r');
    if (cr == std::string::npos)
        return false;
    const std::string cut = line.substr(0, cr);
    const size_t slashes = size_t(std::count(cut.begin(), cut.end(), '/'));
    if (slashes == 0)
        return false;
    // With a single slash the whole text is the command word, and there are no arguments.
    if (slashes == 1)
    {
        word = cut;
        return true;
    }
    // The last slash divides word and arguments: "SET/41/2" gives the word "SET/41" and the
    // argument "2".
    const size_t last = cut.rfind('/');
    word = cut.substr(0, last);
    if (!fcomSplit(cut.substr(last + 1), ',', arguments))
        return false;
    // All arguments are tested before the handler is looked up, so a bad one stops the command
    // before it has any effect.
    for (const std::string& a : arguments)
        if (!isNumericText(a))
        {
            m_textCommands.reply("@E103");
            return false;
        }
    return true;
}

bool FComMsgHandler::executeTextCommand(const std::string& word, const ArgumentsT& arguments)
{
    TextCommandTableC::HandlerT handler = m_textCommands.find(word);
    if (handler == nullptr)
        return m_textCommands.reply("@E114");
    return handler(m_textCommands, arguments);
}

bool FComMsgHandler::isNumericText(const std::string& text)
{
    if (text.empty())
        return true;
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    bool point = false;
    // first marks the position after the sign, where a point is refused: "-1.5" and "5." pass,
    // ".5", "+.5" and "1.2.3" do not.
    for (size_t first = i; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '.')
        {
            if (point || i == first)
                return false;
            point = true;
        }
        else if (c < '0' || c > '9')
        {
            return false;
        }
    }
    return true;
}

bool FComMsgHandler::checkNmeaChecksum(const char* line)
{
    char copy[FCOM_NMEA_BUFFER] = {};
    // The buffer starts zeroed and its last byte is not written, so the copy ends in a NUL even
    // when the line is cut.
    std::strncpy(copy, line, FCOM_NMEA_BUFFER - 1);
    char* end = std::strstr(copy, "\r\n");
    if (end == nullptr)
        return false;
    *end = '\0';
    const size_t length = size_t(end - copy);
    // The shortest accepted form is "$*hh". The star must stand exactly three places before the
    // end, so a star elsewhere in the line does not count.
    if (length < 4 || copy[length - 3] != '*')
        return false;
    unsigned char sum = 0;
    // Starts behind the "$" and stops before the star. For "$A*41" only "A" is summed, giving 41
    // hexadecimal, which matches.
    for (size_t i = 1; i < length - 3; ++i)
        sum ^= static_cast<unsigned char>(copy[i]);
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", sum);
    // The comparison is by character, so lower-case digits fail.
    return copy[length - 2] == expected[0] && copy[length - 1] == expected[1];
}

// ---- support operations -------------------------------------------------------------------

bool FComMsgHandler::applyPortSettings(ComPortC* port, uint8_t parity, uint8_t dataBits, uint32_t baud)
{
    // The cast gives null for a null port as well as for one of another class, so the single test
    // covers both.
    SerialPortC* serial = dynamic_cast<SerialPortC*>(port);
    if (serial == nullptr || !serial->isOpen())
        return false;
    // The order differs from this method's own parameters: baud rate first, parity last.
    return serial->setLineSettings(baud, dataBits, parity);
}

// Characters are not checked, so the caller must pass at least count digits. "042" with count 3
// runs through 0, 4 and 42; a null text gives 0, and a value beyond 32 bits wraps around.
uint32_t FComMsgHandler::parseDecimalDigits(const char* text, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count && text != nullptr; ++i)
        value = value * 10u + uint32_t(text[i] - '0');
    return value;
}
