#pragma once
#include <cstdint>

// A snapshot of the compensator switch (status 179, with 176 following it)
// and the tilt correction (statuses 173 and 178: 0 both off, 1 only 173, 2
// both) that a dialog edits and writes back. apply writes only a snapshot
// that was read, only while the tilt apply switch is on, and only the
// statuses whose value differs.
class TiltStateT
{
public:
    TiltStateT();

    void read();
    void apply() const;
    // Compensator on, both corrections on.
    void setDefaults();
    void restore();
    // 1 when a wanted value differs from what was read.
    int isChanged() const;

    std::int32_t getCompensator() const { return m_compensator; }
    void setCompensator(std::int32_t value) { m_compensator = value; }
    std::int32_t getCorrection() const { return m_correction; }
    void setCorrection(std::int32_t value) { m_correction = value; }
    std::int32_t getCompensatorAsRead() const { return m_compensatorRead; }
    std::int32_t getCorrectionAsRead() const { return m_correctionRead; }
    bool isRead() const { return m_read; }

private:
    std::int32_t m_compensatorRead;
    std::int32_t m_correctionRead;
    std::int32_t m_compensator;
    std::int32_t m_correction;
    bool m_read;
};

// The process-wide switch that lets TiltStateT::apply write (on at start;
// calibration turns it off while it runs).
bool isTiltApplyEnabled();
void setTiltApplyEnabled(bool on);
// Whether the status is fixed on this instrument (cannot be changed).
bool isStatusFixed(unsigned short id);
// 0 when neither correction status (173, 178) is fixed; otherwise 1, after
// the fixed-information box when show is set.
int checkTiltCorrectionFixed(bool show);
// The same for the compensator switch (179).
int checkCompensatorFixed(bool show);
