#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

class TiltStateT;

// The calibration of the instrument errors: horizontal collimation,
// vertical index, compensator index and tilting axis, each from one or more
// sets measured in both faces, with the stored values and the reminder
// interval beside them. The device services keep the sets and compute; the
// application decides what may be stored and what is shown. While a
// procedure runs it holds the compensator and the corrections on and keeps
// every other writer of them out; the menu, a confirmed end and the
// destructor put them back.
class CalApplC : public UserApplicationC
{
public:
    // CALIBRATION_MODE: the procedure.
    enum ModeT : std::int16_t
    {
        MODE_HZ_COLLIMATION = 0,
        MODE_V_INDEX = 1,
        MODE_COMP_INDEX = 2,
        MODE_TILTING_AXIS = 3,
    };
    static constexpr std::int16_t LAST_SET_INDEX = 9;

    CalApplC();
    ~CalApplC() override;
    CalApplC(const CalApplC&) = delete;
    CalApplC& operator=(const CalApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasCurrentDialog() const;

    std::int16_t getSetIndex() const { return m_setIndex; }
    void setSetIndex(std::int16_t index) { m_setIndex = index; }
    std::int16_t getStartFace() const { return m_startFace; }
    // Keeps status 122 as the face the sets start in.
    void storeStartFace();
    // Face I of the first set; no values when the read fails, and while the
    // set index is 0 unless the first set's own face II asks.
    void getFirstSetAngles(double& hz, double& v, bool inFirstSet = false) const;
    // Compensator and both corrections on, other writers locked out; once
    // per snapshot.
    void applyCalibrationTiltState();
    // The switches as they were before, writers let in again.
    void restoreTiltState();
    bool hasTiltSnapshot() const { return m_tiltSnapshot != nullptr; }

private:
    void onKey(std::int32_t code, CommandC*& command);

    std::int16_t m_startFace;
    std::int16_t m_setIndex;
    TiltStateT* m_tiltSnapshot;
};
