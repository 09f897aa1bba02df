/*
 * Shows the computed point and distance, draws the point against the triangle of the three plane
 * points, and stores it. activate() copies the result from the application's plane data into
 * m_values, which the fields are bound to, and refills the graphic, so the computation has to be
 * done before. The result id alone is edited in the plane data itself. The softkey reaches store()
 * through filterCommand(); a successful store and Escape both send VALUE_BACK_TO_INPUT, while a
 * refusal leaves a no-operation and the dialog open.
 */
#include "app/programs/height/PlaneOffsetResultDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short PLANERES_SERIAL = 76;
// The closed triangle is drawn with plain segments.
constexpr std::int32_t PLANERES_LINE_KIND = 1;

void planeResNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

PlaneOffsetResultDlgC::PlaneOffsetResultDlgC(ChineseOffsetMeasureApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(0, -1),
      m_values{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_axes(AXES_EASTING_NORTHING),
      m_stored(0)
{
    // The id lives in the plane data and outlasts this dialog, so a name from an earlier result is
    // cleared here.
    m_app->getPlaneData().getResultId().clear();
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    m_resultField = new PointNoAdgC(RESULT_ID, &plane.getResultId(), &m_command);
    const std::int16_t ids[3] = {EASTING, NORTHING, HEIGHT};
    // Elements 0 to 2 are easting, northing and height, element 3 is the distance; activate() has
    // to fill them in this order.
    for (int i = 0; i < 3; ++i)
        m_coordinateFields[i] = new CoordinateAdgC(ids[i], &m_values[i], nullptr, 0, INVALID_DOUBLE);
    m_distanceField = new DistanceAdgC(DISTANCE, &m_values[3], nullptr, 0, INVALID_DOUBLE);
    m_graphic = new ReflectorPositionAdgC(GRAPHIC);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_STORE, &m_command);
}

PlaneOffsetResultDlgC::~PlaneOffsetResultDlgC()
{
    // The fields may be in use until the dialog is hidden, so this comes before the deletes.
    hide();
    delete m_softkeys;
    delete m_graphic;
    delete m_distanceField;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    delete m_resultField;
}

FixStringT& PlaneOffsetResultDlgC::getResultId()
{
    return m_app->getPlaneData().getResultId();
}

bool PlaneOffsetResultDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_resultField->isUsable() && m_distanceField->isUsable() &&
                  m_graphic->isUsable() && m_softkeys->isUsable();
    for (const CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    return usable;
}

void PlaneOffsetResultDlgC::activate()
{
    OcnPlaneOffsetDataC& data = m_app->getPlaneData();
    m_values[0] = data.getResult().getEast();
    m_values[1] = data.getResult().getNorth();
    m_values[2] = data.getResult().getHeight();
    m_values[3] = data.getDistance();
    fillGraphic();
    UserDialogAdgC::activate();
}

void PlaneOffsetResultDlgC::fillGraphic()
{
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    const CoordPointC& axis = plane.getAxis();
    // A plane facing north (a wall running east-west) is seen from the
    // south, one facing east from the west; any other from above.
    if (axis.getNorth() != 0.0)
        m_axes = AXES_EASTING_HEIGHT;
    else if (axis.getEast() != 0.0)
        m_axes = AXES_NORTHING_HEIGHT;
    else
        m_axes = AXES_EASTING_NORTHING;
    // The graphic's plan: the first coordinate drawn as easting, the second
    // as northing.
    auto flat = [this](const CoordPointC& point, std::int32_t source) {
        // A point at east 100, north 200, height 50 becomes (100, 50) for easting and height,
        // (200, 50) for northing and height, and (100, 200) in plan.
        const double first = m_axes == AXES_NORTHING_HEIGHT ? point.getNorth() : point.getEast();
        const double second = m_axes == AXES_EASTING_NORTHING ? point.getNorth() : point.getHeight();
        return CoordPointC(first, second, source);
    };
    CoordPointC corners[3];
    for (int i = 0; i < 3; ++i)
    {
        const CoordPointC copy(plane.point(i + 1));
        corners[i] = flat(copy, copy.getTag());
        // Slots 0 to 2 take plane points 1 to 3; the measured offset point, number 4, gets no
        // slot.
        m_graphic->setSlotPoint(i, corners[i]);
    }
    // Activation can run more than once; without clearing, each run would add another triangle.
    m_graphic->clearLinePoints();
    // Corner 0 comes twice: four vertices give the three sides of a closed triangle.
    for (const int index : {0, 1, 2, 0})
    {
        ReflectorLinePointT vertex;
        vertex.style = PLANERES_LINE_KIND;
        vertex.point = corners[index];
        m_graphic->appendLinePoint(vertex);
    }
    const CoordPointC foot = flat(CoordPointC(plane.getResult()), OcnPlaneOffsetDataC::SOURCE_COMPUTED);
    // The last result point is overwritten when there is one, so a repeated activation moves the
    // point instead of adding a second.
    const std::int16_t count = m_graphic->getResultPointCount();
    if (count > 0)
        m_graphic->getResultPoints()[count - 1] = foot;
    else
        m_graphic->appendResultPoint(foot);
    m_graphic->setFrameShown(false);
}

void PlaneOffsetResultDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Nothing to measure here.
    if (refuseOffsetMeasuringKey(key, this, command))
        return;
    UserDialogAdgC::handleEvent(event, command);
    // Escape is handled here only when the base class has made no command of it.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        // Back to the input without storing: the program will not end here.
        command = new UserDlgCmdC(0, VALUE_BACK_TO_INPUT);
        command->setTarget(this);
    }
}

void PlaneOffsetResultDlgC::store(CommandC*& command)
{
    // Set first, so each refusal below returns with a no-operation and the dialog stays.
    planeResNop(command);
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    if (plane.getResultId().isEmpty())
    {
        CheckPtDlgC box;
        box.run();
        return;
    }
    // An id with "*" is refused (its box) before the entry is written.
    if (!checkPointIdUsable(plane.getResultId(), true))
        return;
    // This runs before the two outputs are told apart; a failure returns without a box from here.
    if (!plane.storeTask())
        return;
    if (devGetStatusOr(PLANERES_SERIAL, 0) != 0)
    {
        // Nothing went into the job: the serial box says so.
        InfoRs232DlgC box;
        box.run();
    }
    else
    {
        COGORecordDlgC box;
        box.run();
    }
    // Set for both outputs, the serial line and the job.
    m_stored = 1;
    delete command;
    command = new UserDlgCmdC(0, VALUE_BACK_TO_INPUT);
    command->setTarget(this);
}

void PlaneOffsetResultDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == KEY_STORE)
            store(command);
        else
            planeResNop(command);
        return;
    }
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_resultField)
    {
        // The field edits the id in the plane data directly, so its command needs no further work.
        planeResNop(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
