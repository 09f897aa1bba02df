#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/station/SubscriberIC.h"
#include "app/services/LiteCodingDlgC.h"

class AngleAdgC;
class DistanceAdgC;
class LeafAdgC;
class MeasCtrlC;
class MeasMdlC;

// A measuring dialog of the station set-up programs: its value fields are
// bound to the doubles of the measurement model, it subscribes to the model
// while it is active and measures through the controller on keys 25 (DIST)
// and 26 (ALL) and on measurement events.
class MeasDlgC : public LiteCodingDlgC, public SubscriberIC
{
public:
    static constexpr std::int16_t CODE_BASE = 40;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 3701;
    static constexpr std::uint16_t END_VALUE = 3700;
    static constexpr int VALUE_FIELDS = 15;

    MeasDlgC(std::int16_t dialogId, MeasCtrlC& ctrl);
    ~MeasDlgC() override;
    MeasDlgC(const MeasDlgC&) = delete;
    MeasDlgC& operator=(const MeasDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    bool isValid() const override { return isUsable(); }

    virtual void prepareMeasurement();
    // Both answer whether the measurement was taken; the command place may
    // receive the dialog's answer.
    virtual bool measureOnly(CommandC*& command);
    virtual bool measureAndRecord(CommandC*& command);
    virtual void takeDistanceEvent();
    virtual bool takeAngleEvent();

    MeasCtrlC& getCtrl() const { return m_ctrl; }
    MeasMdlC& getModel() const { return *m_model; }

protected:
    // The measuring keys and the measurement events after the fields.
    void handleMeasuring(EventC* event, CommandC*& command);

private:
    MeasCtrlC& m_ctrl;
    MeasMdlC* m_model;
    bool m_guard;
    UserCmdC m_endCommand;
    UserCmdC m_commitCommand;
    LeafAdgC* m_fields[VALUE_FIELDS];
};
