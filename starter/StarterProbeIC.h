#pragma once
#include <cstdint>
#include <string>

// What a script's condition waits look at: the running instrument as the
// starter sees it (a test double in the unit tests).
class StarterProbeIC
{
public:
    virtual ~StarterProbeIC() = default;

    // The dialog the application waits on for input (0: none yet), and how
    // many of the keys and taps sent it had not taken by then.
    virtual std::int16_t inputDialogId() = 0;
    virtual std::uint64_t inputsPending() = 0;
    // How often the frame shown has changed, and when it last did (ms of
    // the clock the waits are given).
    virtual std::uint64_t frameChanges() = 0;
    virtual std::uint64_t lastFrameChangeMs() = 0;
    // Whether the instrument has nothing left to show: the application sits
    // in its input wait with nothing queued for it and every frame it
    // flushed shown; with the count of input waits it has begun.
    virtual bool instrumentIdle(std::uint64_t& waitsBegun) = 0;
    // The number of the newest trace line; the first line after `after`
    // holding `text`.
    virtual std::uint64_t lastTraceLine() = 0;
    virtual bool findTrace(const std::string& text, std::uint64_t after, std::uint64_t& found) = 0;
    // Whether a simulated telescope is there, and the angle lines its main
    // board has answered so far.
    virtual bool hasTelescope() = 0;
    virtual std::uint64_t angleLines() = 0;
};
