#pragma once
#include <cstdint>
#include <string>

#include "starter/StarterProbeIC.h"
#include "starter/StarterScriptC.h"

// A script's wait on a condition, and the marks the conditions count from:
//  - waitdialog ID: the application has taken every key and tap sent and
//    waits for input with dialog ID on top;
//  - waitframe changed: the frame differs from the one shown at the mark;
//  - waitframe stable: the instrument has drawn all it was asked for and
//    waits: at two looks it sat in its input wait with nothing queued,
//    every frame shown and every key taken, the frame the same at both, and
//    in between it either took nothing for IDLE_LOOK_MS or took what came
//    (the angle stream's readings) and waited again; and the frame has not
//    changed through STABLE_LINES angle readings of the simulated main board
//    (without one, for STABLE_MS), counted from its last change, the mark or
//    the last turn of the telescope, whichever came later. Counted in
//    readings, not in time: a loaded machine that slows the stream slows the
//    count with it, and the board answers the next request only after the
//    instrument took the last reading in;
//  - waittrace TEXT: a trace line after the mark holds TEXT;
//  - waitmessage CODE: the application took device message CODE after the
//    mark (its note "device message CODE taken");
//  - waitsettled: the simulated main board has answered SETTLED_LINES angle
//    requests since the last telescope key, so the instrument has read the
//    telescope where it stands.
// The mark is the script's last key, tap, message, language or screenshot
// line; a frame change or trace line that met a wait moves it there, so two
// waits in a row look for two things in that order. Each wait has its
// time-out; what did not come is named when it runs out.
class StarterWaitC
{
public:
    // The least time between the two looks of "waitframe stable" within one
    // input wait: a device thread that traced a reading posts it well within
    // that. Two looks in two waits need no time between them: the stream's
    // events come in order, so one taken after the first look is behind
    // whatever was on its way then.
    static constexpr std::uint32_t IDLE_LOOK_MS = 20;
    // And the frame unchanged through this many angle readings answered by
    // the simulated main board (20 a second by default: at least 300 ms)
    // since its last change or the mark: a device request the application
    // made (an angle or tilt reading on the way) leaves it idle before the
    // reading redraws it, and that reading comes with the stream.
    static constexpr std::uint64_t STABLE_LINES = 7;
    // Without a simulated telescope (the ports from the port map) there is
    // no stream to count: the frame unchanged this long instead.
    static constexpr std::uint32_t STABLE_MS = 300;
    static constexpr std::uint64_t SETTLED_LINES = 2;

    enum StateT
    {
        NONE,
        WAITING,
        MET,
        TIMED_OUT,
    };

    void markInput(StarterProbeIC& probe, std::uint64_t nowMs = 0);
    void markTurn(StarterProbeIC& probe);

    // Starts the wait of a condition step (StarterScriptC::isCondition).
    void begin(const StarterScriptC::StepT& step, std::uint64_t nowMs);
    // WAITING until the condition is met (MET) or its time is up
    // (TIMED_OUT); NONE without a wait. Either end ends the wait.
    StateT poll(std::uint64_t nowMs, StarterProbeIC& probe);
    bool waiting() const { return m_waiting; }
    // What did not come, after TIMED_OUT.
    const std::string& failure() const { return m_failure; }
    // The oldest trace line a wait may still look at.
    std::uint64_t traceMark() const { return m_traceMark; }

private:
    bool met(std::uint64_t nowMs, StarterProbeIC& probe);
    std::string describeFailure(StarterProbeIC& probe) const;

    StarterScriptC::StepT m_step;
    bool m_waiting = false;
    std::uint64_t m_deadlineMs = 0;
    std::string m_failure;
    std::uint64_t m_markMs = 0;
    // The frame unchanged through STABLE_LINES readings (without a
    // telescope: for STABLE_MS at nowMs).
    bool quietSince(StarterProbeIC& probe, std::uint64_t nowMs) const;
    // Where the quiet count starts: the angle lines at the mark, or at the
    // frame change seen last when it came later.
    void followQuiet(StarterProbeIC& probe);
    std::uint64_t m_frameMark = 0;
    // The angle lines and frame changes at the mark or the last turn.
    std::uint64_t m_markLines = 0;
    std::uint64_t m_markFrames = 0;
    std::uint64_t m_quietFrames = 0;
    std::uint64_t m_quietLines = 0;
    bool m_quietKnown = false;
    std::uint64_t m_traceMark = 0;
    std::uint64_t m_turnMark = 0;
    // "waitframe stable": the first look that saw the instrument idle.
    bool m_idleSeen = false;
    std::uint64_t m_idleAtMs = 0;
    std::uint64_t m_idleWaits = 0;
    std::uint64_t m_idleFrames = 0;
};
