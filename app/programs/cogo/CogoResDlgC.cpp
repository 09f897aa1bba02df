/*
 * Shows the result of one coordinate geometry task, draws its plan and records it. A table indexed
 * by task supplies the resource ids, and the fields are bound straight to the application's
 * members or to m_shown, so the calculation must have run before the dialog is built. Keys arrive
 * through handleEvent and become commands; filterCommand turns the user commands into recording,
 * switching the solution or replacing the dialog by a question. The two-solution tasks copy one
 * solution at a time into m_shown and m_shownId, and fillPlan draws from there.
 */
#include "app/programs/cogo/CogoResDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/cogo/AskRecordDlgC.h"
#include "app/programs/cogo/AskTerminalDlgC.h"
#include "app/programs/cogo/CogoSetDlgC.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/CheckPtNDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
// Records go to the serial interface instead of the job.
constexpr unsigned short COGORES_SERIAL = 76;
// The plan's line styles and colours.
constexpr std::int32_t COGORES_SOLID = 1;
constexpr std::int32_t COGORES_EXTENSION = 3;
constexpr std::uint8_t COGORES_COLOUR_PATH = 133;
constexpr std::uint8_t COGORES_COLOUR_OFFSET = 209;

// One row holds the resource ids of a task's dialog. Five tasks share dialog 11085 and two share
// 11160, so within each group only titleText differs. A 0 makes the constructor leave out that
// title or softkey.
struct CogoResLayoutT
{
    std::int16_t dialogId;
    std::int16_t pointId;
    std::int16_t east;
    std::int16_t north;
    std::int16_t title;
    std::int16_t plan;
    std::int16_t bar;
    std::int16_t keyRecord;
    std::int16_t keyStakeOut;
    std::int16_t keyLeave;
    TEXT_ID titleText;
};

// By task; 0 where the dialog has none.
const CogoResLayoutT COGORES_LAYOUTS[10] = {
    {11069, 0, 0, 0, 0, 11081, 11077, 11079, 0, 11080, 0},
    {11085, 11087, 11088, 11089, 11086, 11094, 11090, 11091, 11092, 11093, 167},
    {11085, 11087, 11088, 11089, 11086, 11094, 11090, 11091, 11092, 11093, 168},
    {11160, 11163, 11164, 11165, 11161, 11170, 11166, 11167, 11168, 0, 169},
    {11160, 11163, 11164, 11165, 11161, 11170, 11166, 11167, 11168, 0, 170},
    {11085, 11087, 11088, 11089, 11086, 11094, 11090, 11091, 11092, 11093, 171},
    {11300, 11301, 11302, 11303, 0, 11310, 11306, 11307, 11308, 11309, 0},
    {11085, 11087, 11088, 11089, 11086, 11094, 11090, 11091, 11092, 11093, 172},
    {11085, 11087, 11088, 11089, 11086, 11094, 11090, 11091, 11092, 11093, 173},
    {11405, 11406, 11407, 11408, 0, 11414, 11411, 11413, 11412, 0, 0},
};

// The invalid coordinates make this a separator and not a place: gap() appends it so that the
// lines before and after it are not joined.
const CoordPointC COGORES_BREAK(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);

// Height does not count: a point known only in plan passes.
bool cogoResPlanValid(const CoordPointC& point)
{
    return isValidDouble(point.getEast()) && isValidDouble(point.getNorth());
}

// A recipe's line chain.
class CogoResChainC
{
public:
    // Starting a chain empties the plan's line points, so a refill replaces the old drawing. A
    // second chain on the same plan would wipe out the first.
    explicit CogoResChainC(ReflectorPositionAdgC& plan) : m_plan(plan) { m_plan.clearLinePoints(); }
    // A vertex carries the style and colour of the segment that leaves it: node(p1,
    // COGORES_SOLID).node(p2) is one solid line, and the last vertex needs no style. Returning the
    // chain lets a recipe be written in drawing order.
    CogoResChainC& node(const CoordPointC& point, std::int32_t style = 0, std::uint8_t colour = 0,
                        std::int32_t startArrow = 0, std::int32_t endArrow = 0)
    {
        ReflectorLinePointT vertex;
        vertex.style = style;
        vertex.colour = colour;
        vertex.startArrow = startArrow;
        vertex.endArrow = endArrow;
        vertex.point = point;
        m_plan.appendLinePoint(vertex);
        return *this;
    }
    CogoResChainC& gap() { return node(COGORES_BREAK); }
    // The arrow is set on the vertex where the line stops; the style stays 0 because no segment
    // leaves it.
    CogoResChainC& end(const CoordPointC& point) { return node(point, 0, 0, 0, 2); }

private:
    ReflectorPositionAdgC& m_plan;
};
} // namespace

// The adgets are given addresses, which is why the ids may be cleared and m_shown filled after the
// fields are built. The application must therefore outlive this dialog.
CogoResDlgC::CogoResDlgC(COGOApplC* application, COGO_TASK task, const FixStringT& title)
    : UserDialogAdgC(dialogIdOf(task)), m_application(application), m_task(task), m_command(CMD_KIND_USER, 0),
      m_title(title), m_shown{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_showFirst(1), m_fields{},
      m_idField(nullptr), m_titleField(nullptr), m_statusField(nullptr), m_plan(nullptr), m_softkeys(nullptr),
      m_keyRecord(0), m_keyStakeOut(0), m_keyLeave(0)
{
    const CogoResLayoutT& layout = COGORES_LAYOUTS[task];
    COGOApplC& app = *m_application;
    // The inverse fills the most entries, seven of MAX_FIELDS. The rest stay null from m_fields{}
    // and are passed over by isUsable and the destructor, so a new field must fit the array.
    int n = 0;
    if (task == COGO_TASK_INVERSE)
    {
        m_fields[n++] = new PointNoAdgC(11070, &app.m_pointId1, nullptr);
        m_fields[n++] = new PointNoAdgC(11071, &app.m_pointId2, nullptr);
        m_fields[n++] = new AngleAdgC(11072, &app.m_bearing1, nullptr, 0);
        m_fields[n++] = new DistanceAdgC(11073, &app.m_distance, nullptr, 0, INVALID_DOUBLE);
        m_fields[n++] = new DistanceAdgC(11074, &app.m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
        m_fields[n++] = new DistanceAdgC(11075, &app.m_heightDiff, nullptr, 0, INVALID_DOUBLE);
        m_fields[n++] = new GradeAdgC(11076, &app.m_grade, nullptr, true);
    }
    else
    {
        // The two-solution tasks show one solution at a time through their
        // own id; the others edit the recorded id itself.
        m_idField = new PointNoAdgC(layout.pointId, isTwoSolutionTask() ? &m_shownId : &app.m_resultPointId1,
                                    &m_command);
        // The array owns the field; m_idField is a second pointer to it by which filterCommand
        // recognises the sender of a command.
        m_fields[n++] = m_idField;
        m_fields[n++] = new CoordinateAdgC(layout.east, &m_shown[0], nullptr, 0, INVALID_DOUBLE);
        m_fields[n++] = new CoordinateAdgC(layout.north, &m_shown[1], nullptr, 0, INVALID_DOUBLE);
        if (task == COGO_TASK_DISTANCE_OFFSET)
        {
            m_fields[n++] = new DistanceAdgC(11304, &app.m_distance, nullptr, 0, INVALID_DOUBLE);
            m_fields[n++] = new DistanceAdgC(11305, &app.m_offset, nullptr, 0, INVALID_DOUBLE);
        }
        else if (task == COGO_TASK_PLANE_OFFSET)
        {
            m_fields[n++] = new CoordinateAdgC(11409, &m_shown[2], nullptr, 0, INVALID_DOUBLE);
            m_fields[n++] = new DistanceAdgC(11410, &app.m_planeDistance, nullptr, 0, INVALID_DOUBLE);
        }
        else if (isTwoSolutionTask())
        {
            m_statusField = new StringAdgC(11162, &m_statusText, nullptr);
            m_fields[n++] = m_statusField;
        }
        if (layout.title != 0)
            m_titleField = new TitleStringAdgC(layout.title, &m_title);
    }
    m_plan = new ReflectorPositionAdgC(layout.plan);
    m_softkeys = new SoftkeysAdgC(layout.bar);
    m_keyRecord = layout.keyRecord;
    m_keyStakeOut = layout.keyStakeOut;
    m_keyLeave = layout.keyLeave;
    if (task == COGO_TASK_INVERSE)
        m_softkeys->addSoftkey(11078, &m_command);
    m_softkeys->addSoftkey(m_keyRecord, &m_command);
    if (m_keyStakeOut != 0)
        m_softkeys->addSoftkey(m_keyStakeOut, &m_command);
    if (isTwoSolutionTask())
        m_softkeys->addSoftkey(KEY_OTHER_SOLUTION, &m_command);
    if (m_keyLeave != 0)
        m_softkeys->addSoftkey(m_keyLeave, &m_command);

    // A result starts without an id, so one has to be entered before checkIds lets it be recorded.
    // The inverse records no point and leaves the application's id alone.
    if (task != COGO_TASK_INVERSE)
        app.m_resultPointId1.clear();
    if (isTwoSolutionTask())
        app.m_resultPointId2.clear();
    if (layout.titleText != 0)
        app.m_taskTitle.assign(m_title);
    // The answer lies in a different point of the application for each kind of task: the traverse
    // leaves it in m_point2, the distance-offset task in m_point4, the four-point and plane tasks
    // in m_point5. The two-solution tasks begin with m_point3, their first solution. The inverse
    // has no such point, so m_shown stays invalid.
    const CoordPointC* shown[10] = {nullptr,      &app.m_point2, &app.m_point3, &app.m_point3, &app.m_point3,
                                    &app.m_point5, &app.m_point4, &app.m_point3, &app.m_point3, &app.m_point5};
    if (shown[task] != nullptr)
        setShown(*shown[task]);
    // The others draw when they are shown.
    if (task != COGO_TASK_TRAVERSE && !isTwoSolutionTask() && task != COGO_TASK_PLANE_OFFSET)
        fillPlan();
}

CogoResDlgC::~CogoResDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_plan;
    // The title is not in m_fields and is deleted by itself. m_idField and m_statusField are freed
    // through the array below; deleting them here as well would free them twice.
    delete m_titleField;
    for (int i = MAX_FIELDS - 1; i >= 0; --i)
        delete m_fields[i];
}

// A task outside the table gives 0 and no read past its end. The constructor calls this for its
// base class, before any member exists, so it must stay static and use the table alone.
std::int16_t CogoResDlgC::dialogIdOf(COGO_TASK task)
{
    return task >= COGO_TASK_INVERSE && task <= COGO_TASK_PLANE_OFFSET ? COGORES_LAYOUTS[task].dialogId : 0;
}

TEXT_ID CogoResDlgC::titleOf(COGO_TASK task)
{
    return task >= COGO_TASK_INVERSE && task <= COGO_TASK_PLANE_OFFSET ? COGORES_LAYOUTS[task].titleText : 0;
}

bool CogoResDlgC::isTwoSolutionTask() const
{
    return m_task == COGO_TASK_BEARING_DISTANCE || m_task == COGO_TASK_DISTANCE_DISTANCE;
}

// No flag tells how many solutions there are: a valid m_point4 means a second one. Other tasks
// keep an input or a foot in m_point4, so the answer counts only together with isTwoSolutionTask.
bool CogoResDlgC::hasTwoSolutions() const
{
    return cogoResPlanValid(m_application->m_point4);
}

// The order east, north, height is fixed by the constructor, which bound the coordinate fields to
// these three addresses.
void CogoResDlgC::setShown(const CoordPointC& point)
{
    m_shown[0] = point.getEast();
    m_shown[1] = point.getNorth();
    m_shown[2] = point.getHeight();
}

bool CogoResDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_plan->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
    for (const LeafAdgC* field : m_fields)
        usable = usable && (field == nullptr || field->isUsable());
    return usable && (m_titleField == nullptr || m_titleField->isUsable());
}

// Values and plan are filled before the base class activates the dialog, so they are in place when
// it comes up.
void CogoResDlgC::activate()
{
    if (m_task == COGO_TASK_INVERSE)
        m_application->setCurrentDialogId(getId());
    if (isTwoSolutionTask())
        showSolution();
    else if (m_task == COGO_TASK_TRAVERSE || m_task == COGO_TASK_PLANE_OFFSET)
        fillPlan();
    UserDialogAdgC::activate();
}

// Copies one solution from the application into the members the fields point at. An edited id
// travels the other way in commitShownId and must have done so before a switch, since m_shownId is
// overwritten here.
void CogoResDlgC::showSolution()
{
    COGOApplC& app = *m_application;
    if (m_showFirst != 0)
    {
        m_shownId.assign(app.m_resultPointId1);
        setShown(app.m_point3);
        const bool two = hasTwoSolutions();
        m_statusText.loadText(two ? TEXT_FIRST_OF_TWO : TEXT_ONE_SOLUTION);
        // The key gets state 2 when there is a single solution and 0 when there are two. Its label
        // names the solution the key leads to, not the one on show.
        m_softkeys->setSoftkeyState(KEY_OTHER_SOLUTION, two ? 0 : 2);
        m_softkeys->setSoftkeyOption(KEY_OTHER_SOLUTION, LABEL_TO_SECOND);
    }
    else
    {
        m_statusText.loadText(TEXT_SECOND_OF_TWO);
        m_shownId.assign(app.m_resultPointId2);
        setShown(app.m_point4);
        m_softkeys->setSoftkeyState(KEY_OTHER_SOLUTION, 0);
        m_softkeys->setSoftkeyOption(KEY_OTHER_SOLUTION, LABEL_TO_FIRST);
    }
    // Comes last because the plan of these tasks is drawn from m_shown, which setShown has just
    // changed.
    fillPlan();
}

// Projects p onto the line through a and b and tells where the foot falls. With a (0, 0), b (10,
// 0) and p (12, 5), t is 12 * 10 / 100 = 1.2 and the result 1; p (-2, 3) gives t = -0.2 and -1.
// The distance from the line has no influence, and both ends count as on the segment.
int CogoResDlgC::positionAlongSegment(const CoordPointC& a, const CoordPointC& b, const CoordPointC& p)
{
    const double de = b.getEast() - a.getEast();
    const double dn = b.getNorth() - a.getNorth();
    const double length2 = de * de + dn * dn;
    // Coinciding ends have no direction and would divide by zero; written as a negation, the test
    // catches NaN too. The 0 means that no extension is drawn.
    if (!(length2 > 0.0))
        return 0;
    const double t = ((p.getEast() - a.getEast()) * de + (p.getNorth() - a.getNorth()) * dn) / length2;
    return t < 0.0 ? -1 : (t > 1.0 ? 1 : 0);
}

// Each recipe sets the input points as slots, at most one result point, and a chain of lines. It
// can run again on the same plan: slots are overwritten by index, while extent points and lines
// are cleared first.
void CogoResDlgC::fillPlan()
{
    COGOApplC& app = *m_application;
    ReflectorPositionAdgC& plan = *m_plan;
    // Keeps east and north only and gives the point the tag SOURCE_COMPUTED in place of its own.
    auto computed = [](const CoordPointC& point) {
        return CoordPointC(point.getEast(), point.getNorth(), SOURCE_COMPUTED);
    };
    // Result point 0 is reused once it exists. Appending at every call would leave the mark of the
    // previous solution standing after a switch.
    auto position = [&plan](const CoordPointC& point) {
        if (plan.getResultPointCount() <= 0)
            plan.appendResultPoint(point);
        else
            plan.getResultPoints()[0] = point;
    };
    plan.clearExtentPoints();
    CogoResChainC chain(plan);
    const CoordPointC& p1 = app.m_point1;
    const CoordPointC& p2 = app.m_point2;
    switch (m_task)
    {
    case COGO_TASK_INVERSE:
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        chain.node(p1, COGORES_SOLID).node(p2);
        break;
    case COGO_TASK_TRAVERSE:
    {
        const CoordPointC c = computed(p2);
        plan.setSlotPoint(0, p1);
        position(c);
        chain.node(p1, COGORES_SOLID, COGORES_COLOUR_PATH).end(c);
        break;
    }
    case COGO_TASK_BEARING_BEARING:
    {
        const CoordPointC c = computed(app.m_point3);
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        position(c);
        chain.node(p1, COGORES_EXTENSION).node(c, COGORES_EXTENSION).node(p2);
        break;
    }
    case COGO_TASK_BEARING_DISTANCE:
    case COGO_TASK_DISTANCE_DISTANCE:
    {
        // Built from the values on show and not from m_point3, so the drawing follows the solution
        // softkey.
        const CoordPointC c = computed(CoordPointC(m_shown[1], m_shown[0], INVALID_DOUBLE, 0));
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        position(c);
        if (m_task == COGO_TASK_BEARING_DISTANCE)
            chain.node(p1, COGORES_EXTENSION);
        else
            chain.node(p1, COGORES_SOLID, COGORES_COLOUR_PATH, 1);
        chain.node(c, COGORES_SOLID, COGORES_COLOUR_PATH, 1).node(p2);
        // Both solutions become extent points whichever is shown, so a switch leaves that set
        // unchanged. The second is added only when it exists.
        plan.addExtentPoint(app.m_point3);
        if (hasTwoSolutions())
            plan.addExtentPoint(app.m_point4);
        break;
    }
    case COGO_TASK_FOUR_POINTS:
    {
        const CoordPointC c = computed(app.m_point5);
        const CoordPointC* points[4] = {&p1, &p2, &app.m_point3, &app.m_point4};
        for (int i = 0; i < 4; ++i)
            plan.setSlotPoint(i, *points[i]);
        position(c);
        // The gap keeps point 2 from being joined to point 3; the closing one separates the
        // extensions that may follow.
        chain.node(p1, COGORES_SOLID).node(p2).gap().node(app.m_point3, COGORES_SOLID).node(app.m_point4).gap();
        // A crossing off a segment: the segment drawn on to it.
        for (int line = 0; line < 2; ++line)
        {
            const CoordPointC& a = *points[2 * line];
            const CoordPointC& b = *points[2 * line + 1];
            const int where = positionAlongSegment(a, b, c);
            if (where < 0)
                chain.node(c, COGORES_EXTENSION).node(a).gap();
            else if (where > 0)
                chain.node(b, COGORES_EXTENSION).node(c).gap();
        }
        break;
    }
    case COGO_TASK_DISTANCE_OFFSET:
    {
        const CoordPointC foot = computed(app.m_point4);
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        plan.setSlotPoint(2, app.m_point3);
        position(foot);
        // A foot inside the segment splits the line there. Otherwise the whole line is drawn and a
        // separate extension reaches from its nearer end to the foot.
        switch (positionAlongSegment(p1, p2, foot))
        {
        case 0:
            chain.node(p1, COGORES_SOLID).node(foot, COGORES_SOLID).end(p2).gap();
            break;
        case -1:
            chain.node(foot, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(p1).gap();
            chain.node(p1, COGORES_SOLID).end(p2).gap();
            break;
        default:
            chain.node(p1, COGORES_SOLID).end(p2).gap();
            chain.node(p2, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(foot).gap();
            break;
        }
        // The offset itself, from point 3 to the foot, is common to the three cases. Each of them
        // ends with a gap, without which this line would hang on to the last one.
        chain.node(app.m_point3, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(foot);
        break;
    }
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET:
    {
        const CoordPointC c = computed(app.m_point3);
        const CoordPointC foot(app.m_footPoint);
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        position(c);
        chain.node(c, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(foot).gap();
        const double length = std::hypot(p2.getEast() - p1.getEast(), p2.getNorth() - p1.getNorth());
        const int where = app.m_distance < 0.0 ? -1 : (length < app.m_distance ? 1 : 0);
        if (where < 0)
            chain.node(foot, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(p1).gap();
        chain.node(p1, COGORES_SOLID).end(p2);
        if (where > 0)
            chain.gap().node(p2, COGORES_EXTENSION, COGORES_COLOUR_OFFSET).node(foot);
        break;
    }
    case COGO_TASK_EXTENSION:
    {
        const CoordPointC c = computed(app.m_point3);
        plan.setSlotPoint(0, p1);
        plan.setSlotPoint(1, p2);
        position(c);
        switch (positionAlongSegment(p1, p2, c))
        {
        case 0:
            chain.node(p1, COGORES_SOLID).node(c, COGORES_SOLID).end(p2);
            break;
        case -1:
            chain.node(c, COGORES_EXTENSION).node(p1).gap().node(p1, COGORES_SOLID).end(p2);
            break;
        default:
            chain.node(p1, COGORES_SOLID).end(p2).gap().node(p2, COGORES_EXTENSION).node(c);
            break;
        }
        break;
    }
    case COGO_TASK_PLANE_OFFSET:
    {
        // Seen along the plane's dominant axis, as the offsets program
        // draws its plane.
        const CoordPointC& axis = app.m_planeAxis;
        // Leaves out the coordinate along the axis. For a point with east 5, north 7 and height 2,
        // an axis with a north part gives (5, 2), one with only an east part (7, 2), and any other
        // the plain plan view (5, 7). North is tested first and wins when both parts are set.
        auto flat = [&axis](const CoordPointC& point, std::int32_t source) {
            const bool northAxis = axis.getNorth() != 0.0 && isValidDouble(axis.getNorth());
            const bool eastAxis = !northAxis && axis.getEast() != 0.0 && isValidDouble(axis.getEast());
            const double first = eastAxis ? point.getNorth() : point.getEast();
            const double second = northAxis || eastAxis ? point.getHeight() : point.getNorth();
            return CoordPointC(first, second, source);
        };
        CoordPointC corners[3];
        const CoordPointC* points[3] = {&p1, &p2, &app.m_point3};
        for (int i = 0; i < 3; ++i)
        {
            corners[i] = flat(*points[i], points[i]->getTag());
            plan.setSlotPoint(i, corners[i]);
        }
        position(flat(app.m_point5, SOURCE_COMPUTED));
        // Coming back to corner 0 closes the triangle.
        for (const int i : {0, 1, 2, 0})
            chain.node(corners[i], COGORES_SOLID);
        break;
    }
    }
    plan.setFrameShown(false);
}

void CogoResDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler has the first say; onKey is asked only when it made no command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(*key, command);
    // filterCommand tells the sender by the target, so a target already set by a field or the
    // softkey bar must be kept. Only a command without one gets this dialog.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void CogoResDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    // Leaving a result asks first; other keys are the application's.
    if (key.getKeyCode() == KEY_ESC)
        replaceBy(new AskTerminalDlgC(m_application), command);
}

// Deletes the command at hand and puts a replace command in its place, so the caller must have
// read what it needs from the old one. From onKey the command is null, for which delete does
// nothing.
void CogoResDlgC::replaceBy(DialogAdgC* dialog, CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    command = replace;
}

void CogoResDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read before the command is deleted, because the rest of the method depends on the sender.
    const EventHandlerC* from = command->getTarget();
    delete command;
    // The no-op stands unless a branch below replaces it, so a refused question or a failed store
    // leaves the dialog open with its result.
    command = new NopCmdC();
    if (from == m_idField && isTwoSolutionTask())
    {
        commitShownId();
        return;
    }
    if (from != m_softkeys)
        return;
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == m_keyRecord)
    {
        record(command);
    }
    else if (pressed == KEY_OTHER_SOLUTION && isTwoSolutionTask())
    {
        // The flag is flipped first because showSolution reads it.
        m_showFirst = m_showFirst != 0 ? 0 : 1;
        showSolution();
    }
    else if (pressed == m_keyStakeOut && m_keyStakeOut != 0)
    {
        // The ids are the record's: checked before the question, which may
        // record the task.
        if (checkIds())
            replaceBy(new AskRecordDlgC(m_application), command);
    }
    else if (pressed == m_keyLeave && m_keyLeave != 0)
    {
        replaceBy(new AskTerminalDlgC(m_application), command);
    }
}

// The field edits m_shownId alone; this carries the text to the id of the solution on show, so
// that each solution has an id of its own.
void CogoResDlgC::commitShownId()
{
    COGOApplC& app = *m_application;
    (m_showFirst != 0 ? app.m_resultPointId1 : app.m_resultPointId2).assign(m_shownId);
    // Two empty ids are equal too: the field is emptied all the same.
    if (app.m_resultPointId1.equals(app.m_resultPointId2))
    {
        CheckPtNDlgC box;
        box.run();
        m_shownId.clear();
    }
}

// An id is demanded only for a solution that exists: with m_point3 valid and m_point4 invalid, the
// second id may stay empty. The inverse passes at once, having no point to name.
bool CogoResDlgC::checkIds()
{
    if (m_task == COGO_TASK_INVERSE)
        return true;
    COGOApplC& app = *m_application;
    bool missing = app.m_resultPointId1.isEmpty();
    if (isTwoSolutionTask())
        missing = (cogoResPlanValid(app.m_point3) && app.m_resultPointId1.isEmpty()) ||
                  (hasTwoSolutions() && app.m_resultPointId2.isEmpty());
    if (missing)
    {
        CheckPtDlgC box;
        box.run();
        return false;
    }
    // An id the job cannot hold is refused before the entry is written.
    if (!app.m_resultPointId1.isEmpty() && !checkPointIdUsable(app.m_resultPointId1, true))
        return false;
    if (isTwoSolutionTask() && hasTwoSolutions() && !checkPointIdUsable(app.m_resultPointId2, true))
        return false;
    return true;
}

// The flag says whether a second point is recorded too. The task is tested as well, since the
// four-point and plane tasks hold an input in m_point4 that must not pass for a second result.
bool CogoResDlgC::storeTask()
{
    // Entry, points and result in one transaction, every question asked
    // first.
    return m_application->recordTask(isTwoSolutionTask() && hasTwoSolutions());
}

// Nothing is stored until the ids have passed. After a store, the input dialog of the same task
// takes this one's place.
void CogoResDlgC::record(CommandC*& command)
{
    // A failed store told the operator itself; the result stays.
    if (!checkIds() || !storeTask())
        return;
    if (devGetStatusOr(COGORES_SERIAL, 0) != 0)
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
    replaceBy(new CogoSetDlgC(m_application, m_task), command);
}
