#include "starter/StarterWaitC.h"

namespace
{
// The application's note of a device message it took (app/framework/EventSource.cpp).
std::string messageNote(int code)
{
    return "device message " + std::to_string(code) + " taken";
}
} // namespace

void StarterWaitC::markInput(StarterProbeIC& probe, std::uint64_t nowMs)
{
    m_markMs = nowMs;
    m_frameMark = probe.frameChanges();
    m_traceMark = probe.lastTraceLine();
}

void StarterWaitC::markTurn(StarterProbeIC& probe)
{
    m_turnMark = probe.angleLines();
}

void StarterWaitC::begin(const StarterScriptC::StepT& step, std::uint64_t nowMs)
{
    m_step = step;
    m_waiting = StarterScriptC::isCondition(step.kind);
    m_deadlineMs = nowMs + step.ms;
    m_failure.clear();
    m_idleSeen = false;
}

StarterWaitC::StateT StarterWaitC::poll(std::uint64_t nowMs, StarterProbeIC& probe)
{
    if (!m_waiting)
        return NONE;
    // Without a telescope there is nothing to wait for.
    const bool hopeless = m_step.kind == StarterScriptC::WAIT_SETTLED && !probe.hasTelescope();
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

bool StarterWaitC::quietSince(StarterProbeIC& probe, std::uint64_t nowMs) const
{
    const std::uint64_t changed = probe.lastFrameChangeMs();
    const std::uint64_t since = changed > m_markMs ? changed : m_markMs;
    return nowMs >= since + STABLE_MS;
}

bool StarterWaitC::met(std::uint64_t nowMs, StarterProbeIC& probe)
{
    switch (m_step.kind) {
    case StarterScriptC::WAIT_DIALOG:
        return probe.inputDialogId() == m_step.x && probe.inputsPending() == 0;
    case StarterScriptC::WAIT_FRAME_CHANGED:
        if (probe.frameChanges() <= m_frameMark)
            return false;
        m_frameMark = probe.frameChanges();
        m_markMs = nowMs;
        return true;
    case StarterScriptC::WAIT_FRAME_STABLE: {
        // Idle at two looks within one input wait of the application: it
        // took nothing in between, so nothing it drew is missing.
        std::uint64_t waits = 0;
        if (probe.inputsPending() != 0 || !probe.instrumentIdle(waits)) {
            m_idleSeen = false;
            return false;
        }
        const std::uint64_t frames = probe.frameChanges();
        if (m_idleSeen && waits == m_idleWaits && frames == m_idleFrames)
            return nowMs >= m_idleAtMs + IDLE_LOOK_MS && quietSince(probe, nowMs);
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
        m_traceMark = found;
        // A frame the traced step brings comes after its line: "stable"
        // counts from here, not from a change before it.
        m_markMs = nowMs;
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
        return "the instrument did not settle" + within + " (" +
               (probe.inputsPending() != 0 ? "keys and taps not taken"
                : !probe.instrumentIdle(waits) ? "the application is busy or has input queued"
                : !quietSince(probe, m_deadlineMs) ? "the frame kept changing"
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
