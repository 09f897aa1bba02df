#pragma once
#include <cstdint>
#include <string>

class RequestTableC;

// The "%F1Q," ids 10000 to 10100: commands passed through to the main board
// on behalf of a remote computer. Each builds one board command line, waits
// for the board's answer through the main-board controller and replies
// what the controller built from it ("%F1P,0,0:1000" when the board stayed
// silent). 10005 sends a data block in two steps: its announcement "SF:"
// and, once the board took that, the data "SD:" with its check value.
class BoardRequestsC
{
public:
    // The waits of the data block transfer.
    static constexpr unsigned long ANNOUNCE_WAIT_MS = 1200;
    static constexpr unsigned long DATA_WAIT_MS = 10000;
    // The announcement line, CR LF included, must fit this many characters.
    static constexpr size_t ANNOUNCE_LIMIT = 31;

    // Adds the 22 entries to the table.
    static void addTo(RequestTableC& table);

    // The exclusive-or of the data's bytes, each a signed 8-bit value.
    static int8_t blockCheck(const std::string& data);
};
