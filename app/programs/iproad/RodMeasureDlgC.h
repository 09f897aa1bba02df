#pragma once
#include <cstdint>
#include <functional>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/LiteCodingDlgC.h"

class DistanceAdgC;
class FSIpRoadIteratorC;
class FSItemC;
class NumericAdgC;
class RodApplC;
class RodDataC;
class SoftkeysAdgC;
class StringAdgC;

// What the program's two measuring dialogs (the centre and side stake-out
// and the cross-section survey) share on the coding base: the reflector
// height, the interval with its direction, the measured and height-changed
// flags, the keys (escape back, 26 measures, minus on the interval turns
// the direction), the live turn on measurement events, the EDM settings and
// the recording that replaces a stored record only with the new one
// written. Fields and softkeys answer with the dialog's own commands
// (kind 1009), told apart by the sender's adget id; every one handled
// becomes a no-operation.
class RodMeasureDlgC : public LiteCodingDlgC
{
public:
    static constexpr std::int32_t VALUE_BACK = 4;
    static constexpr std::int16_t CODE_BASE = 40;

    ~RodMeasureDlgC() override;
    RodMeasureDlgC(const RodMeasureDlgC&) = delete;
    RodMeasureDlgC& operator=(const RodMeasureDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void onCommand(CommandC*& command) override;
    bool isValid() const override;

    // The values from the road data and everything computed from them.
    virtual void compute() = 0;
    // What an editable field's entry does, the field's value already taken
    // into its member; false for an adget that is no such field.
    bool fieldEntered(std::int16_t adgetId);
    bool isMeasured() const { return m_measured; }
    bool isHeightChanged() const { return m_heightChanged; }
    const FixStringT& getLabel() const { return m_label; }
    const FixStringT& getDirectionText() const { return m_directionText; }

    double m_reflectorHeight;
    // Whole metres, shown positive; the direction text gives the sign.
    double m_interval;
    FixStringT m_directionText;
    FixStringT m_label;

protected:
    RodMeasureDlgC(std::int16_t dialogId, RodApplC* application, std::int16_t reflectorId, std::int16_t intervalId,
                   std::int16_t directionId, std::int16_t softkeyBarId);

    // A field's entry or a softkey (the pressed one's id); false leaves the
    // command as it is.
    virtual bool onField(std::int16_t adgetId) = 0;
    virtual bool onSoftkey(std::int16_t softkeyId, CommandC*& command) = 0;
    // The angle still to turn from the angles just read.
    virtual void computeTurn() = 0;
    virtual bool areFieldsUsable() const = 0;

    // The angle to turn to the azimuth by the face rule of status 121,
    // brought into (-pi, pi]; unset without the angles.
    double turnTo(double azimuth) const;
    // The distance measurement; on success the target values, the measured
    // flag and compute.
    void measure();
    void enterReflectorHeight();
    void enterInterval();
    // Copies the road data's interval into the field and the direction.
    void showInterval();
    // The EDM settings as an application on top of the program (the
    // "not available" box names them by the softkey's text).
    void startEdmSettings(CommandC*& command, TEXT_ID name);
    // Writes through store inside one transaction in which old (when given)
    // is deleted first (rodReplaceAndStore): a failed write, delete or
    // commit keeps the old record and says so.
    static bool replaceAndStore(FSItemC* old, const std::function<bool()>& store);
    // Records the measured point as a fixed point named by the chainage
    // ("%.3lf"), the label as its code, behind the overwrite question.
    bool recordFixedPoint(double chainage, double easting, double northing, double height);
    // The refusals before recording a measured point under a packed id: the
    // invalid box when the id or the values fail (valid false), else the
    // height-changed box after a change of the reflector height; true when
    // neither is shown.
    bool mayRecordUnderId(bool valid);
    // Looks in the job for a record of the walk's kind under the id: on one,
    // same holds it and replace is set, and the overwrite question is asked;
    // false when it is declined. With the records going to the serial
    // interface nothing is looked up.
    bool confirmOverwrite(FSIpRoadIteratorC& records, FSItemC& same, const FixStringT& id, bool& replace);

    RodApplC* m_application;
    RodDataC& m_data;
    UserDlgCmdC m_command;
    FixStringT m_jobName;
    bool m_measured;
    bool m_heightChanged;
    DistanceAdgC* m_reflectorField;
    NumericAdgC* m_intervalField;
    StringAdgC* m_directionField;
    SoftkeysAdgC* m_bar;

private:
    void onKey(EventC* event, CommandC*& command);
    void toggleDirection();
};

// Whether status 76 sends the records to the serial interface (then no
// duplicate checks and no overwrite questions).
bool rodRecordsToSerial();
