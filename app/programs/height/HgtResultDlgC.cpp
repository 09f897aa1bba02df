/*
 * Shows the computed station height beside the current target's measurements and lets the user
 * decide how to go on. Activation copies everything from the model into one value array to which
 * the fields are bound. The softkeys prepare the model's flags and count for the next step and
 * then replace this dialog by the target or face dialog, or pass the height on to the application
 * to be set. The flags must be set before the new dialog is created, since it works on the same
 * model.
 */
#include "app/programs/height/HgtResultDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ConfirmSetDlgC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtFaceDlgC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/programs/height/HgtWarning5DlgC.h"
#include "app/services/SureToTerminateDlgC.h"

namespace
{
constexpr unsigned short HGTRESULT_FACE = 122;

// Indexes both the value array and the field array. The field id is 5103 plus the index, so the
// height at 10 is field 5113; moving an entry also moves its field.
enum HgtResultValueT
{
    HGTRESULT_REFLECTOR = 0,
    HGTRESULT_INSTRUMENT = 1,
    HGTRESULT_HZ = 2,
    HGTRESULT_V = 3,
    HGTRESULT_SLOPE = 4,
    HGTRESULT_ABOVE_TARGET = 5,
    HGTRESULT_RESIDUAL = 6,
    HGTRESULT_SD = 7,
    HGTRESULT_EASTING = 8,
    HGTRESULT_NORTHING = 9,
    HGTRESULT_HEIGHT = 10,
    HGTRESULT_COUNT = 11,
};
} // namespace

HgtResultDlgC::HgtResultDlgC(HgtApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    for (double& value : m_values)
        value = INVALID_DOUBLE;
    m_stationField = new PointNoAdgC(5101, &m_stationId, nullptr);
    m_targetField = new PointNoAdgC(5102, &m_targetId, nullptr);
    for (int i = 0; i < VALUES; ++i)
    {
        const auto id = static_cast<std::int16_t>(5103 + i);
        double* value = &m_values[i];
        if (i == HGTRESULT_HZ)
            m_valueFields[i] = new AngleAdgC(id, value, nullptr, 21);
        else if (i == HGTRESULT_V)
            m_valueFields[i] = new AngleAdgC(id, value, nullptr, 22);
        else if (i == HGTRESULT_EASTING || i == HGTRESULT_NORTHING)
            m_valueFields[i] = new CoordinateAdgC(id, value, nullptr, 0, INVALID_DOUBLE);
        else if (i == HGTRESULT_COUNT)
        {
            auto* count = new NumericAdgC(id, value, nullptr);
            count->setRange(1.0, 9.0);
            count->setDecimals(0);
            m_valueFields[i] = count;
        }
        else
            m_valueFields[i] = new DistanceAdgC(id, value, nullptr, 0, INVALID_DOUBLE);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Relies on the key constants from KEY_NEXT to KEY_SET being consecutive.
    for (std::int16_t key = KEY_NEXT; key <= KEY_SET; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

HgtResultDlgC::~HgtResultDlgC()
{
    hide();
    delete m_softkeys;
    for (LeafAdgC* field : m_valueFields)
        delete field;
    delete m_targetField;
    delete m_stationField;
}

bool HgtResultDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void HgtResultDlgC::activate()
{
    const HeightTransferModelC& m = m_app.getModel();
    const StationSolutionT& r = m.m_result;
    const TargetMeasT& target = m.currentRecord();
    // Shows the face the instrument is in now; a status that cannot be read falls back to face
    // one.
    const MeasValuesT& face = devGetStatusOr(HGTRESULT_FACE, 0) == 0 ? target.faceOne : target.faceTwo;
    m_stationId.assign(r.stationId);
    m_targetId.assignNarrow(target.point.getPointId());
    m_values[HGTRESULT_REFLECTOR] = face.targetHeight;
    m_values[HGTRESULT_INSTRUMENT] = r.instrumentHeight;
    m_values[HGTRESULT_HZ] = face.hz;
    m_values[HGTRESULT_V] = face.v;
    m_values[HGTRESULT_SLOPE] = face.slopeDistance;
    // The station's height over the target: 410.262 less 402.100 gives 8.162. It is invalid unless
    // both heights are known.
    m_values[HGTRESULT_ABOVE_TARGET] = isValidDouble(r.height) && isValidDouble(target.point.getHeight())
                                           ? r.height - target.point.getHeight()
                                           : INVALID_DOUBLE;
    // The test keeps the access inside the residual array; an index beyond the last target simply
    // has no residual.
    m_values[HGTRESULT_RESIDUAL] =
        m.m_index < HeightTransferModelC::TARGETS ? r.residuals[m.m_index].height : INVALID_DOUBLE;
    m_values[HGTRESULT_SD] = r.sdHeight;
    m_values[HGTRESULT_EASTING] = m.m_stationEasting;
    m_values[HGTRESULT_NORTHING] = m.m_stationNorthing;
    m_values[HGTRESULT_HEIGHT] = r.height;
    m_values[HGTRESULT_COUNT] = m.m_count;
    UserDialogAdgC::activate();
}

// The old command is freed and nulled first. Cases that return supply their own command, and those
// that break fall through to the no-op at the end, which leaves the dialog open.
void HgtResultDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    HeightTransferModelC& m = m_app.getModel();
    delete command;
    command = nullptr;
    switch (key)
    {
    case KEY_NEXT:
        // With the list full, the model is left untouched and the dialog stays.
        if (m.m_count >= HeightTransferModelC::TARGETS)
        {
            HgtWarning5DlgC box;
            box.run();
            break;
        }
        m.m_nextTarget = 1;
        m.m_showStoredTarget = 0;
        m.m_existingTarget = 0;
        m.clearCurrentTarget();
        command = m_app.makeReplaceCommand(new HgtTargetDlgC(m_app));
        return;
    case KEY_OTHER_FACE:
    {
        // Noted for the face dialog, which waits until the instrument reports something different.
        m.m_face = devGetStatusOr(HGTRESULT_FACE, 0);
        TargetMeasT& target = m.currentRecord();
        // The record that is not in use now: with face one active this is faceTwo, and the other
        // way round.
        MeasValuesT& other = m.m_face == 0 ? target.faceTwo : target.faceOne;
        if (other.isMeasured())
        {
            ConfirmSetDlgC box;
            if (box.run() != 1)
                break;
            // Only the measured mark is removed, and only after the user confirmed with 1;
            // otherwise the existing measurement stays valid.
            other.setMeasured(false);
        }
        command = m_app.makeReplaceCommand(new HgtFaceDlgC(m_app));
        return;
    }
    case KEY_AGAIN:
        m.m_nextTarget = 1;
        m.m_existingTarget = 1;
        m.m_showStoredTarget = 0;
        // The target is taken out of the count here and counted again by its next measurement, so
        // repeating the third target goes from 3 to 2 and back to 3. The test below keeps the
        // count from going negative.
        m.m_countOnNextMeasurement = 1;
        if (m.m_count > 0)
            --m.m_count;
        command = m_app.makeReplaceCommand(new HgtTargetDlgC(m_app));
        return;
    case KEY_SET:
        // The command is null at this point, and setComputedHeight puts one in on each of its
        // paths.
        m_app.setComputedHeight(command);
        return;
    default:
        break;
    }
    command = new NopCmdC();
}

void HgtResultDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ENTER)
    {
        // Enter takes the same path as the set softkey, so both behave alike.
        onSoftkey(KEY_SET, command);
        return;
    }
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        SureToTerminateDlgC box;
        // The program ends only on a nonzero answer; otherwise the dialog stays.
        command = box.run() != 0 ? m_app.makeEndCommand() : new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HgtResultDlgC::filterCommand(CommandC*& command)
{
    // The softkeys share one command, so its target identifies the bar and the bar then names the
    // key.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
