/*
 * Shows how far the measured point lies from the plane, and where its foot point is, then passes
 * the user's choice on to the program. The values are computed once, on construction, so a newly
 * measured point needs a new dialog. Softkeys become dialog answers in filterCommand, and
 * storeResult, called from outside, writes the record and shows the matching box.
 */
#include "app/programs/reference/plane/RepResDlgC.h"

#include <cstring>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepRecords.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

RepResDlgC::RepResDlgC(RefPlaneStateT* state)
    : UserDialogAdgC(DIALOG_ID), m_y(INVALID_DOUBLE), m_d(INVALID_DOUBLE), m_x(INVALID_DOUBLE),
      m_foot{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_state(state), m_command(0, -1)
{
    // The return value is not checked because d may be valid even when the rest failed; whatever
    // the call leaves untouched stays INVALID_DOUBLE. The foot is copied afterwards, since this
    // call is what fills it in.
    planeOffsetOfPoint(*m_state, m_d, m_y, m_x);
    m_foot[0] = m_state->foot.easting;
    m_foot[1] = m_state->foot.northing;
    m_foot[2] = m_state->foot.height;
    m_idField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    // The order must match the ids from ACROSS on: 15677 y, 15678 d, 15679 x.
    double* values[3] = {&m_y, &m_d, &m_x};
    for (int i = 0; i < 3; ++i)
        m_distanceFields[i] =
            new DistanceAdgC(static_cast<std::int16_t>(ACROSS + i), values[i], nullptr, 0, INVALID_DOUBLE);
    for (int i = 0; i < 3; ++i)
        m_footFields[i] =
            new CoordinateAdgC(static_cast<std::int16_t>(FOOT_EASTING + i), &m_foot[i], nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_NEW_PLANE, KEY_STAKEOUT, KEY_NEXT_POINT, KEY_EXIT})
        m_softkeys->addSoftkey(key, &m_command);
}

RepResDlgC::~RepResDlgC()
{
    hide();
    delete m_softkeys;
    for (CoordinateAdgC* field : m_footFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_idField;
}

bool RepResDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_idField->isUsable() && m_softkeys->isUsable();
    for (const DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (const CoordinateAdgC* field : m_footFields)
        usable = usable && field->isUsable();
    return usable;
}

void RepResDlgC::activate()
{
    // Each activation proposes a fresh id before the fields are drawn, replacing one typed
    // earlier.
    setNextFreePointId(m_pointId, 0, false);
    UserDialogAdgC::activate();
}

void RepResDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The id goes back as the running id before the program leaves the step.
    if (key != nullptr && key->getKeyCode() == KEY_ESC)
        setPointIdText(m_pointId, 0);
    UserDialogAdgC::handleEvent(event, command);
}

void RepResDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        // New plane is also the answer for a key not listed below.
        std::int32_t value = VALUE_NEW_PLANE;
        switch (m_softkeys->getPressedSoftkey())
        {
        case KEY_STAKEOUT:
            value = VALUE_STAKEOUT;
            break;
        case KEY_NEXT_POINT:
            value = VALUE_NEXT_POINT;
            break;
        case KEY_EXIT:
            value = VALUE_EXIT;
            break;
        default:
            break;
        }
        // For a new plane the id is not put back as the running id; the other three answers hand
        // it on.
        if (value != VALUE_NEW_PLANE)
            setPointIdText(m_pointId, 0);
        delete command;
        command = new UserDlgCmdC(0, value);
        command->setTarget(this);
        return;
    }
    // Confirming the id needs no answer to the program, so the command ends here.
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_idField)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// The foot comes from the shared state, not from m_foot, so the state must not be recomputed for
// another point before this call.
std::int32_t RepResDlgC::storeResult()
{
    char id[POINT_ID_BUFFER_SIZE] = {};
    if (!m_pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    // Cuts the id to the longest length allowed for point ids.
    id[POINT_ID_MAX_LENGTH] = '\0';
    const RepStoreT stored = storeRefPlaneResult(id, m_d, m_y, m_x, m_state->foot);
    // The memory full box has already been shown by the store function, so none follows here.
    if (stored == REP_STORE_FAILED)
        return 0;
    if (stored == REP_STORE_SERIAL)
    {
        // Nothing went into the job, and nothing was sent: say so rather
        // than report a record.
        InfoRs232DlgC box;
        box.run();
    }
    else
    {
        RepMsgRecDlgC box;
        box.run();
    }
    return 1;
}
