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
//    waits: at two looks IDLE_LOOK_MS apart it sat in the same input wait
//    with nothing queued, every frame shown and every key taken, and the
//    frame has not changed for STABLE_MS, counted from its last change or
//    the mark, whichever came later;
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
    // The least time between the two looks of "waitframe stable": a device
    // thread that traced a reading posts it well within that.
    static constexpr std::uint32_t IDLE_LOOK_MS = 20;
    // And the frame unchanged this long since its last change or the mark:
    // a device request the application made (an angle or tilt reading on
    // the way) leaves it idle before the reading redraws it.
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
    // The frame unchanged for STABLE_MS at nowMs.
    bool quietSince(StarterProbeIC& probe, std::uint64_t nowMs) const;
    std::uint64_t m_frameMark = 0;
    std::uint64_t m_traceMark = 0;
    std::uint64_t m_turnMark = 0;
    // "waitframe stable": the first look that saw the instrument idle.
    bool m_idleSeen = false;
    std::uint64_t m_idleAtMs = 0;
    std::uint64_t m_idleWaits = 0;
    std::uint64_t m_idleFrames = 0;
};
