/*
 * Judges a script's wait one look at a time: begin copies the step and sets its deadline, and poll
 * compares the probe's present counters with marks taken earlier. There is no loop or sleep here,
 * so the caller has to poll again while the answer is WAITING. Frame changes and trace lines from
 * before the marks do not count, while begin leaves the marks alone, so that what came between
 * mark and begin still does.
 */
#include "starter/StarterWaitC.h"

namespace
{
// The application's note of a device message it took (app/framework/EventSource.cpp).
std::string messageNote(int code)
{
    // The words on both sides bound the number: the text for code 3 is not part of "device message
    // 13 taken" or "device message 37 taken".
    return "device message " + std::to_string(code) + " taken";
}
} // namespace

void StarterWaitC::markInput(StarterProbeIC& probe, std::uint64_t nowMs)
{
    m_markMs = nowMs;
    m_markLines = probe.angleLines();
    // Two frame marks: "changed" compares with m_frameMark, "stable" counts from m_markFrames. A
    // turn or a met trace wait moves the second alone, so a frame change that came before it can
    // still meet "waitframe changed".
    m_frameMark = probe.frameChanges();
    m_markFrames = m_frameMark;
    m_traceMark = probe.lastTraceLine();
}

void StarterWaitC::markTurn(StarterProbeIC& probe)
{
    // Kept apart from the input mark, so a key or a met trace wait after the turn does not restart
    // the count of "waitsettled".
    m_turnMark = probe.angleLines();
    // The readings of the new pose are on their way: "stable" counts its
    // readings from the turn.
    m_markLines = m_turnMark;
    m_markFrames = probe.frameChanges();
    m_quietKnown = false;
}

void StarterWaitC::begin(const StarterScriptC::StepT& step, std::uint64_t nowMs)
{
    m_step = step;
    m_waiting = StarterScriptC::isCondition(step.kind);
    m_deadlineMs = nowMs + step.ms;
    m_failure.clear();
    m_idleSeen = false;
    m_quietKnown = false;
}

StarterWaitC::StateT StarterWaitC::poll(std::uint64_t nowMs, StarterProbeIC& probe)
{
    if (!m_waiting)
        return NONE;
    // Without a telescope there is nothing to wait for.
    const bool hopeless = m_step.kind == StarterScriptC::WAIT_SETTLED && !probe.hasTelescope();
    // Tested before the deadline, so a condition that holds at the look where time runs out is
    // still MET, and a time-out of 0 gets one look.
    if (!hopeless && met(nowMs, probe)) {
        m_waiting = false;
        return MET;
    }
    if (!hopeless && nowMs < m_deadlineMs)
        return WAITING;
    m_waiting = false;
    m_failure = describeFailure(probe);
    return TIMED_OUT;
}

void StarterWaitC::followQuiet(StarterProbeIC& probe)
{
    // With the mark at 100 lines and 5 frames, a first look that still sees 5 frames counts from
    // 100 and is quiet at 107; one that sees 6 frames at 104 lines counts from 104 and is quiet at
    // 111.
    const std::uint64_t frames = probe.frameChanges();
    if (m_quietKnown && frames == m_quietFrames)
        return;
    // A change after the mark restarts the count from the readings seen now
    // (never earlier than the change itself); none since: from the mark.
    m_quietLines = frames > m_markFrames || m_quietKnown ? probe.angleLines() : m_markLines;
    m_quietFrames = frames;
    m_quietKnown = true;
}

bool StarterWaitC::quietSince(StarterProbeIC& probe, std::uint64_t nowMs) const
{
    if (probe.hasTelescope())
        return m_quietKnown && probe.angleLines() >= m_quietLines + STABLE_LINES;
    const std::uint64_t changed = probe.lastFrameChangeMs();
    const std::uint64_t since = changed > m_markMs ? changed : m_markMs;
    return nowMs >= since + STABLE_MS;
}

bool StarterWaitC::met(std::uint64_t nowMs, StarterProbeIC& probe)
{
    switch (m_step.kind) {
    case StarterScriptC::WAIT_DIALOG:
        // The dialog may have been on top before the keys were sent, so its id proves nothing
        // while inputs are pending.
        return probe.inputDialogId() == m_step.x && probe.inputsPending() == 0;
    case StarterScriptC::WAIT_FRAME_CHANGED:
        if (probe.frameChanges() <= m_frameMark)
            return false;
        m_frameMark = probe.frameChanges();
        m_markFrames = m_frameMark;
        m_markMs = nowMs;
        m_markLines = probe.angleLines();
        return true;
    case StarterScriptC::WAIT_FRAME_STABLE: {
        // Runs before the idle test, so a frame change is noted even at a look that finds the
        // instrument busy; noted later, the quiet count would start later.
        followQuiet(probe);
        // Idle at two looks with the same frame: within one input wait, it
        // took nothing in between; in a later one, it took what came and
        // drew it without a change. Either way nothing it drew is missing.
        std::uint64_t waits = 0;
        if (probe.inputsPending() != 0 || !probe.instrumentIdle(waits)) {
            m_idleSeen = false;
            return false;
        }
        const std::uint64_t frames = probe.frameChanges();
        if (m_idleSeen && frames == m_idleFrames && (waits != m_idleWaits || nowMs >= m_idleAtMs + IDLE_LOOK_MS))
            return quietSince(probe, nowMs);
        // Too early within the same input wait: the first look is kept, as renewing its time here
        // would let polls less than IDLE_LOOK_MS apart put the second look off for ever.
        if (m_idleSeen && frames == m_idleFrames)
            return false;
        m_idleSeen = true;
        m_idleAtMs = nowMs;
        m_idleWaits = waits;
        m_idleFrames = frames;
        return false;
    }
    case StarterScriptC::WAIT_TRACE:
    case StarterScriptC::WAIT_MESSAGE: {
        const std::string text = m_step.kind == StarterScriptC::WAIT_TRACE ? m_step.path : messageNote(m_step.x);
        std::uint64_t found = 0;
        if (!probe.findTrace(text, m_traceMark, found))
            return false;
        // The mark moves to the line found, not to the newest, so the next wait can still find
        // lines that have already come after it.
        m_traceMark = found;
        // A frame the traced step brings comes after its line: "stable"
        // counts from here, not from a change before it.
        m_markMs = nowMs;
        m_markLines = probe.angleLines();
        m_markFrames = probe.frameChanges();
        return true;
    }
    case StarterScriptC::WAIT_SETTLED:
        return probe.hasTelescope() && probe.angleLines() >= m_turnMark + SETTLED_LINES;
    default:
        return true;
    }
}

std::string StarterWaitC::describeFailure(StarterProbeIC& probe) const
{
    const std::string within = " within " + std::to_string(m_step.ms) + " ms";
    switch (m_step.kind) {
    case StarterScriptC::WAIT_DIALOG: {
        const int shown = probe.inputDialogId();
        const std::uint64_t pending = probe.inputsPending();
        std::string now = shown == 0 ? std::string("no dialog waits for input yet")
                                     : "dialog " + std::to_string(shown) + " waits for input";
        if (pending != 0)
            now = "the instrument has not taken " + std::to_string(pending) + " of the keys and taps sent; " + now;
        return "dialog " + std::to_string(m_step.x) + " did not come" + within + " (" + now + ")";
    }
    case StarterScriptC::WAIT_FRAME_CHANGED:
        return "the frame did not change" + within;
    case StarterScriptC::WAIT_FRAME_STABLE: {
        std::uint64_t waits = 0;
        // The reasons are tried in the order met() tests them and the first that holds is named;
        // the last one means the frame was quiet but no two idle looks agreed in time.
        return "the instrument did not settle" + within + " (" +
               (probe.inputsPending() != 0 ? "keys and taps not taken"
                : !probe.instrumentIdle(waits) ? "the application is busy or has input queued"
                : !quietSince(probe, m_deadlineMs)
                    ? (probe.hasTelescope() ? "the frame did not stay the same through " + std::to_string(STABLE_LINES) +
                                                  " angle readings"
                                            : std::string("the frame kept changing"))
                                                   : "the application kept taking input") +
               ")";
    }
    case StarterScriptC::WAIT_TRACE:
        return "no trace line holding '" + m_step.path + "' came" + within;
    case StarterScriptC::WAIT_MESSAGE:
        return "device message " + std::to_string(m_step.x) + " did not come" + within;
    case StarterScriptC::WAIT_SETTLED:
        if (!probe.hasTelescope())
            return "there is no simulated telescope to settle (the ports come from the port map)";
        return "the simulated telescope did not settle" + within + " (its main board answered " +
               std::to_string(probe.angleLines() - m_turnMark) + " angle requests since the last turn)";
    default:
        return "the wait ended";
    }
}
