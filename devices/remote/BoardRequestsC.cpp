/*
 * Turns remote requests into main-board command lines. addTo puts one handler per id into the
 * request table; most are instances of one template that finds its row of prefix, argument shape
 * and wait at compile time, checks the arguments and lets the owning message handler queue the
 * line and reply. The data block request differs: it queues its announcement with the controller
 * itself, looks at the reply left in the channel, and goes on to the data only after a plain
 * success.
 */
#include "devices/remote/BoardRequestsC.h"

#include <cstdio>
#include <cstdlib>

#include "devices/channels/ComChannelC.h"
#include "devices/remote/FComMsgHandler.h"
#include "devices/remote/RequestTableC.h"
#include "devices/sensors/SMMCtrlC.h"

namespace
{
using BrqArgsT = RequestTableC::ArgumentsT;

// How an id takes its arguments.
enum BrqShapeT
{
    BRQ_NONE,   // no argument; the line is the prefix alone
    BRQ_ONE,    // one argument of a fixed length
    BRQ_TWO,    // two arguments, taken as they are
    // For this shape the request parser also leaves the CR LF in the argument.
    BRQ_RAW,    // the rest of the request line, unchanged
};

struct BrqCommandT
{
    int32_t id;
    BrqShapeT shape;
    const char* prefix;
    // The exact argument size that BRQ_ONE demands; the other shapes do not read it and hold 0.
    size_t length;
    unsigned long waitMs;
};

// An id needs a row here and an entry in BRQ_ENTRIES; 10005 has no row because it has a handler of
// its own.
constexpr BrqCommandT BRQ_COMMANDS[] = {
    {10000, BRQ_NONE, "FV:0", 0, 5000},  {10001, BRQ_ONE, "PM:", 1, 5000},    {10003, BRQ_ONE, "TS:", 1, 5000},
    {10006, BRQ_ONE, "GF:", 1, 10000},   {10007, BRQ_ONE, "ST:", 1, 1000},    {10020, BRQ_ONE, "MD:", 1, 5000},
    {10021, BRQ_ONE, "RD:", 1, 10000},   {10022, BRQ_ONE, "LP:", 1, 5000},    {10050, BRQ_NONE, "G1:0", 0, 5000},
    {10051, BRQ_TWO, "S1:", 0, 5000},    {10052, BRQ_ONE, "G2:", 1, 5000},    {10053, BRQ_TWO, "S2:", 0, 5000},
    {10054, BRQ_ONE, "G3:", 1, 5000},    {10055, BRQ_TWO, "S3:", 0, 5000},    {10056, BRQ_ONE, "G4:", 1, 5000},
    {10057, BRQ_TWO, "S4:", 0, 5000},    {10058, BRQ_ONE, "G5:", 1, 5000},    {10059, BRQ_TWO, "S5:", 0, 5000},
    {10098, BRQ_ONE, "UP:", 7, 5000},    {10099, BRQ_ONE, "RF:", 1, 5000},    {10100, BRQ_RAW, "", 0, 10000},
};

// An id without a row gets the first one instead of an error. The static_assert in brqPassThrough
// catches this: 10002 would get the row of 10000, the ids differ and the build stops.
constexpr const BrqCommandT& brqCommand(int32_t id)
{
    for (const BrqCommandT& c : BRQ_COMMANDS)
        if (c.id == id)
            return c;
    return BRQ_COMMANDS[0];
}

template <int32_t ID>
bool brqPassThrough(RequestTableC& t, const std::string&, const BrqArgsT& a)
{
    constexpr const BrqCommandT& c = brqCommand(ID);
    static_assert(c.id == ID, "every pass-through id has its row");
    FComMsgHandler* owner = t.owner();
    if (owner == nullptr)
        return t.send(RequestTableC::REPLY_UNKNOWN);
    switch (c.shape)
    {
    case BRQ_NONE:
        if (!a.empty())
            return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
        return owner->sendToMainBoard(std::string(c.prefix) + "\r\n", c.waitMs, 0);
    case BRQ_ONE:
        if (a.size() != 1)
            return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
        // The owner compares the size: 10098 sends "UP:" only with an argument of exactly 7
        // characters.
        return owner->sendPrefixedCommand(c.prefix, a[0], c.length, c.waitMs);
    case BRQ_TWO:
        if (a.size() != 2)
            return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
        // The arguments "0" and "1" of 10051 become "S1:0,1" and CR LF; their content is not
        // checked here.
        return owner->sendToMainBoard(FComMsgHandler::joinCommand(c.prefix, a), c.waitMs, 0);
    case BRQ_RAW:
    default:
        if (a.size() != 1 || a[0].empty())
            return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
        // No line end is added, since the argument still carries the one that came with the
        // request.
        return owner->sendToMainBoard(a[0], c.waitMs, SmmCommandT::TYPE_RAW_REPLY);
    }
}

// 10005: name, check value, data.
bool brqDataBlock(RequestTableC& t, const std::string&, const BrqArgsT& a)
{
    FComMsgHandler* owner = t.owner();
    ComChannelC* channel = t.replyChannel();
    if (owner == nullptr || channel == nullptr)
        return t.send(RequestTableC::REPLY_UNKNOWN);
    if (a.size() != 3 || a[0].empty() || a[1].empty() || a[2].size() <= 2)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // The sender gives the check value as a signed decimal, -128 to 127. Comparing before the
    // announcement keeps a damaged block from reaching the board at all.
    const int8_t check = BoardRequestsC::blockCheck(a[2]);
    if (std::strtol(a[1].c_str(), nullptr, 10) != long(check))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    char announce[64] = {};
    // The return value is the full length even if the buffer were too small, so the limit test
    // below sees the true size. With a four-digit size the fixed part takes 10 characters, which
    // leaves 21 for the name.
    const int length = std::snprintf(announce, sizeof announce, "SF:%s,%04u\r\n", a[0].c_str(), unsigned(a[2].size()));
    // A line cut short would lose its CR LF and run into the board's next
    // command: a name too long for the line is refused instead.
    if (length < 0 || size_t(length) > BoardRequestsC::ANNOUNCE_LIMIT)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    SmmCommandT command;
    command.text = announce;
    command.mode = SmmCommandT::MODE_COMMAND;
    // The controller's reply ends up in this channel without being sent, so it can be examined
    // before the client hears anything.
    command.replyChannel = channel;
    if (SMMCtrlC::getInstance()->sendQueued(std::move(command), BoardRequestsC::ANNOUNCE_WAIT_MS) !=
        SMMCtrlC::RESULT_DONE)
        return t.replyCode(RequestTableC::RC_NO_ANSWER);
    // The board refused the announcement: its answer is the reply.
    if (channel->replyText() != "%F1P,0,0:0\r\n")
        return channel->flushReply() == ComChannelC::SEND_OK;
    // The signed value is widened to 32 bits and printed unsigned: 3 becomes "0000000003" and -1
    // becomes "4294967295", which fills the ten digits exactly.
    char checkText[16] = {};
    std::snprintf(checkText, sizeof checkText, "%010u", unsigned(uint32_t(int32_t(check))));
    return owner->sendToMainBoard("SD:" + std::string(checkText) + "," + a[2] + "\r\n", BoardRequestsC::DATA_WAIT_MS,
                                  0);
}

struct BrqEntryT
{
    int32_t id;
    RequestTableC::HandlerT handler;
};

const BrqEntryT BRQ_ENTRIES[] = {
    {10000, brqPassThrough<10000>}, {10001, brqPassThrough<10001>}, {10003, brqPassThrough<10003>},
    {10005, brqDataBlock},          {10006, brqPassThrough<10006>}, {10007, brqPassThrough<10007>},
    {10020, brqPassThrough<10020>}, {10021, brqPassThrough<10021>}, {10022, brqPassThrough<10022>},
    {10050, brqPassThrough<10050>}, {10051, brqPassThrough<10051>}, {10052, brqPassThrough<10052>},
    {10053, brqPassThrough<10053>}, {10054, brqPassThrough<10054>}, {10055, brqPassThrough<10055>},
    {10056, brqPassThrough<10056>}, {10057, brqPassThrough<10057>}, {10058, brqPassThrough<10058>},
    {10059, brqPassThrough<10059>}, {10098, brqPassThrough<10098>}, {10099, brqPassThrough<10099>},
    {10100, brqPassThrough<10100>},
};
} // namespace

void BoardRequestsC::addTo(RequestTableC& table)
{
    for (const BrqEntryT& e : BRQ_ENTRIES)
        table.add(e.id, e.handler);
}

// Empty data gives 0. For "AB" the steps are 0 xor 65 = 65, then 65 xor 66 = 3; a result above 127
// comes back negative.
int8_t BoardRequestsC::blockCheck(const std::string& data)
{
    uint8_t x = 0;
    for (char c : data)
        x = uint8_t(x ^ uint8_t(c));
    return int8_t(x);
}
