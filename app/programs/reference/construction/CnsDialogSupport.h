#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"

class CommandC;
class DialogAdgC;
class FixStringT;
struct ConstructionDataT;

// What the construction program's dialogs share: the steps they lead to,
// the recording with the box for an id that cannot be recorded, and the
// start of the EDM settings.
enum CnsStepT : std::int32_t
{
    CNS_STEP_AS_BUILT = 8,
    CNS_STEP_SHIFT = 9,
    CNS_STEP_LAYOUT = 10,
};

// The current job (system text 913) can take the program's records.
bool cnsIsJobUsable();
// The alarm and box 9740 when the id is empty or holds "*"; false then.
bool cnsCheckIdOrWarn(const FixStringT& id);
// The measurement under the id, as program 92 records it.
void cnsRecordMeasurement(FixStringT& id);
// The command that starts the EDM settings over the dialog.
CommandC* cnsStartEdmSettings();
// The reflector height as typed, handed to the instrument; invalid when it
// refuses it.
void cnsStoreReflectorHeight(ConstructionDataT& data);
// The point search over the job for the pattern ("*": the list of all);
// the command given becomes its start.
void cnsStartPointSearch(ConstructionDataT& data, CommandC*& command, const FixStringT& pattern);
void cnsStartPointList(ConstructionDataT& data, CommandC*& command);
// The point the search ended on, its id and coordinates written; false,
// and nothing written, without one that reads.
bool cnsTakeFoundPoint(ConstructionDataT& data, FixStringT& id, double& easting, double& northing, double& height);
// The answer that makes the application open the dialog of the step set.
void cnsAnswerStep(DialogAdgC* dialog, CommandC*& command);
// The step set and the dialog left with the answer for it.
void cnsToStep(ConstructionDataT& data, DialogAdgC* dialog, CommandC*& command, std::int32_t step);

// The measuring dialogs (base-line points, layout, as-built check): a
// measurement event or a trigger key goes to the handlers above first; what
// they leave refreshes the dialog, measures (trigger 2) or measures and
// records (trigger 1).
class CnsMeasuringDlgC : public UserDialogAdgC
{
public:
    explicit CnsMeasuringDlgC(std::int16_t dialogId) : UserDialogAdgC(dialogId) {}

    void handleEvent(EventC* event, CommandC*& command) override;

protected:
    // A measurement event no handler above took.
    virtual void refreshAfterMeasurement() = 0;
    virtual void measure() = 0;
    // The command given is the inert one; a step that follows replaces it.
    virtual void measureAndRecord(CommandC*& command) = 0;
    // The step set and the dialog left with a command for it.
    void toStep(ConstructionDataT& data, CommandC*& command, std::int32_t step)
    {
        cnsToStep(data, this, command, step);
    }
};
