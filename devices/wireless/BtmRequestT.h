/*
 * Defines the data that the module manager's update thread and its callers share about a request:
 * its code, its outcome and the values learned from the module. The code and the progress fields
 * are atomic so that callers can poll them, while the texts, the peers and the inquiry settings
 * are plain members without synchronisation of their own. Zero is the idle value throughout, and
 * clear() brings the whole block back to it.
 */
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>

// A peripheral found by an inquiry; the slot is free while its second field
// is empty.
struct BtmPeerT
{
    // Both sizes include the terminator, so 39 and 9 characters fit.
    static constexpr size_t TEXT = 40;
    static constexpr size_t SECOND = 10;

    int32_t number = 0;
    char second[SECOND] = {};
    char address[TEXT] = {};
    char name[TEXT] = {};
};

enum BTM_STATE : uint32_t
{
    BTM_STATE_NONE = 0,
    BTM_STATE_READY = 1,
    BTM_STATE_INQUIRING = 2,
    BTM_STATE_PAIRABLE = 3,
    BTM_STATE_CONNECTING = 4,
    BTM_STATE_CONNECTED = 5
};

// The 16-bit base type matches BtmRequestT::code. The numbers have gaps (1029 and 1039 are
// absent), so they do not serve as a table index.
enum BTM_REQUEST : uint16_t
{
    BTM_REQ_NONE = 0,
    BTM_REQ_RESET = 4,
    BTM_REQ_TEST = 5,
    BTM_REQ_SET_NAME = 1027,
    BTM_REQ_NAME = 1028,
    BTM_REQ_VERSION = 1030,
    BTM_REQ_SET_ROLE = 1031,
    BTM_REQ_ROLE = 1032,
    BTM_REQ_SET_PIN = 1033,
    BTM_REQ_PIN = 1034,
    BTM_REQ_SET_BAUD = 1035,
    BTM_REQ_BAUD = 1036,
    BTM_REQ_LOCAL_ADDRESS = 1037,
    BTM_REQ_STATE = 1038,
    BTM_REQ_REMOTE_NAME = 1040,
    BTM_REQ_INQUIRY = 1041,
    BTM_REQ_INQUIRY_CANCEL = 1042,
    BTM_REQ_INQUIRY_MODE = 1043,
    BTM_REQ_AUTO_INQUIRY = 1044,
    BTM_REQ_AUTO_CONNECT = 1045,
    BTM_REQ_CLEAR = 1046,
    BTM_REQ_CONNECT = 1047,
    BTM_REQ_BIND = 1048
};

// The Bluetooth master module's request block. The numbers the update
// thread writes and callers poll are atomic.
struct BtmRequestT
{
    static constexpr int PEERS = 7;
    // Each flag is one bit of flags, so they combine: configured with reconnect is 0x12.
    static constexpr uint8_t FLAG_CONFIGURED = 0x02;
    static constexpr uint8_t FLAG_COMMAND_MODE = 0x04;
    static constexpr uint8_t FLAG_SEARCH_STOPPED = 0x08;
    static constexpr uint8_t FLAG_RECONNECT = 0x10;
    // Response values are single bits too, whereas the status values below are plain numbers. The
    // 4 for a time-out occurs in both sets but belongs to different fields.
    static constexpr uint32_t RESPONSE_OK = 0x01;
    static constexpr uint32_t RESPONSE_ERROR = 0x02;
    static constexpr uint32_t RESPONSE_TIMEOUT = 0x04;
    // Completion status.
    static constexpr uint32_t STATUS_OK = 0;
    static constexpr uint32_t STATUS_FAILED = 1;
    static constexpr uint32_t STATUS_WAIT_TIMEOUT = 4;
    // Connection result.
    static constexpr uint32_t CONNECTION_NONE = 0;
    static constexpr uint32_t CONNECTION_UP = 1;
    static constexpr uint32_t CONNECTION_FAILED = 2;

    std::atomic<uint16_t> code{0};
    std::atomic<uint32_t> start{0};
    std::atomic<uint32_t> status{0};
    std::atomic<uint32_t> timeout{0};
    char version[80] = {};
    // Room for 40 characters and the terminator; the PIN below has room for 16.
    char name[41] = {};
    char pin[17] = {};
    std::atomic<uint32_t> baud{0};
    char localAddress[20] = {};
    std::atomic<uint32_t> state{0};
    std::atomic<uint32_t> role{0};
    std::atomic<uint32_t> connection{0};
    BtmPeerT peers[PEERS];
    uint32_t inquiryMode = 0;
    uint16_t inquiryMaximum = 0;
    uint32_t inquiryTime = 0;
    std::atomic<uint8_t> flags{0};
    std::atomic<uint32_t> response{0};

    // Resets field by field, as the atomic members rule out assigning a fresh block. A thread
    // polling meanwhile can see some fields cleared and others not yet. The flags go as well,
    // reconnect included, so a caller that still needs one sets it again afterwards.
    void clear()
    {
        code = 0;
        start = 0;
        status = 0;
        timeout = 0;
        std::memset(version, 0, sizeof version);
        std::memset(name, 0, sizeof name);
        std::memset(pin, 0, sizeof pin);
        baud = 0;
        std::memset(localAddress, 0, sizeof localAddress);
        state = 0;
        role = 0;
        connection = 0;
        for (BtmPeerT& p : peers)
            p = BtmPeerT{};
        inquiryMode = 0;
        inquiryMaximum = 0;
        inquiryTime = 0;
        flags = 0;
        response = 0;
    }
    // With a mask of several bits, one set bit is enough for true.
    bool hasFlag(uint8_t f) const { return (flags.load() & f) != 0; }
    // One atomic step, so threads changing different bits do not undo each other's change.
    void setFlag(uint8_t f) { flags.fetch_or(f); }
    // The complement is computed as int; the cast brings it back to eight bits, so 0x04 gives the
    // mask 0xFB.
    void clearFlag(uint8_t f) { flags.fetch_and(uint8_t(~f)); }
};
