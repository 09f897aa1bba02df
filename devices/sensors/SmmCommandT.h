#pragma once
#include <cstdint>
#include <string>

class ComChannelC;

// One command for the main board, as the controller queues it.
struct SmmCommandT
{
    // The reply is handed over as it stands, unparsed.
    static constexpr int32_t TYPE_RAW_REPLY = 10100;
    // The reply is a stream line (angles, tilts, version, temperature).
    static constexpr int32_t MODE_STREAM = 0;
    // The reply answers the command (and may go to a remote channel).
    static constexpr int32_t MODE_COMMAND = 1;

    // Given when queued by a waiting caller; -1 for the reader's own commands
    // and those nobody waits for.
    int32_t id = -1;
    // The whole line, CR LF included.
    std::string text;
    int32_t type = 0;
    int32_t mode = MODE_STREAM;
    // Where a command reply is built; none for stream commands.
    ComChannelC* replyChannel = nullptr;
    // Queued by a caller that does not wait for it: its exchange wakes nobody.
    bool posted = false;
};
