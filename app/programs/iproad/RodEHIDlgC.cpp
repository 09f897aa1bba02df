/*
 * Builds the road from intersection points entered one by one. A save checks the fields, finds the
 * stored point of largest chainage and writes a start point, an end point or the four points of a
 * curve with two equal spirals, whose geometry computeCurve works out. Each point goes through
 * writePoint and storePrincipalPoint, which first removes what lies at or beyond its chainage, so
 * the points must be written in rising order. The writes of one intersection point share a
 * transaction opened in saveIntersectionPoint.
 */
#include "app/programs/iproad/RodEHIDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double RODEHI_PI = RodDataC::ROD_PI;
constexpr double RODEHI_TWO_PI = RodDataC::ROD_TWO_PI;
constexpr double RODEHI_HALF_PI = RodDataC::ROD_HALF_PI;
constexpr double RODEHI_THREE_HALF_PI = RodDataC::ROD_THREE_HALF_PI;

double rodEhiChainage(const FSPrincipalPTC& point)
{
    // Ids that hold no number give -1, below every chainage the entry accepts, so such points are
    // never taken for the last one.
    double chainage = -1.0;
    if (!RodDataC::rodChainageOf(point, chainage))
        return -1.0;
    return chainage;
}
} // namespace

RodEHIDlgC::RodEHIDlgC(RodApplC* application)
    : RodDataDlgC(DIALOG_ID), m_chainage(INVALID_DOUBLE), m_first(INVALID_DOUBLE), m_second(INVALID_DOUBLE),
      m_deflection(INVALID_DOUBLE), m_radius(INVALID_DOUBLE), m_spiral(INVALID_DOUBLE), m_application(application),
      m_command(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_numberField = new StringAdgC(IP_NUMBER, &m_ipNumberText, nullptr);
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
    m_deflectionField = new AngleAdgC(DEFLECTION, &m_deflection, nullptr, 0);
    m_radiusField = new CoordinateAdgC(RADIUS, &m_radius, nullptr, 0, INVALID_DOUBLE);
    m_spiralField = new DistanceAdgC(SPIRAL, &m_spiral, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t id : {SAVE_SOFTKEY, CHECK_SOFTKEY, MENU_SOFTKEY})
        m_softkeys->addSoftkey(id, &m_command);
    rodCurrentJobName(m_jobName);
    m_points.setWrapAround(false);
    resetInput();
}

RodEHIDlgC::~RodEHIDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_spiralField;
    delete m_radiusField;
    delete m_deflectionField;
    delete m_secondField;
    delete m_firstField;
    delete m_chainageField;
    delete m_numberField;
}

bool RodEHIDlgC::areAdgetsUsable() const
{
    return m_numberField->isUsable() && m_chainageField->isUsable() && m_firstField->isUsable() &&
           m_secondField->isUsable() && m_deflectionField->isUsable() && m_radiusField->isUsable() &&
           m_spiralField->isUsable() && m_softkeys->isUsable();
}

void RodEHIDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case SAVE_SOFTKEY:
        if (isInputValid())
            saveIntersectionPoint();
        else
        {
            RodInvalidMsgBoxC box;
            box.run();
        }
        rodReplaceWithNop(command);
        return;
    case CHECK_SOFTKEY:
        showAlignmentCheck();
        rodReplaceWithNop(command);
        return;
    case MENU_SOFTKEY:
        answer(command, VALUE_EDIT_MENU);
        return;
    default:
        return;
    }
}

bool RodEHIDlgC::isInputValid() const
{
    // All six fields must be filled, even for the first point, which stores only the chainage and
    // the two coordinates.
    for (double value : {m_chainage, m_first, m_second, m_deflection, m_radius, m_spiral})
        if (!isValidDouble(value))
            return false;
    // A negative radius is a left turn and passes; zero would divide by zero in computeCurve. A
    // deflection of 0 passes because it marks an end point.
    return m_chainage >= 0.0 && m_deflection >= 0.0 && m_spiral >= 0.0 && m_radius != 0.0;
}

bool RodEHIDlgC::findLastPrincipalPoint(FSPrincipalPTC& out)
{
    BusyStateGuardC busy;
    out.setPointId("-1");
    double best = -1.0;
    const std::string job = rodNarrow(m_jobName);
    FSPrincipalPTC point;
    for (bool on = m_points.open(job.c_str(), "*"); on; on = m_points.next())
    {
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        // A point that does not load is skipped, so the result alone cannot tell an unreadable row
        // from an empty road. Callers that write hold an FSReadWatchC across the call.
        if (!point.load(ref))
            continue;
        const double chainage = rodEhiChainage(point);
        if (chainage > best)
        {
            best = chainage;
            out = point;
        }
    }
    return best >= 0.0;
}

// Cuts the road back from its end until the last point lies before the new one, then appends. With
// points at 0, 100 and 250, a new one at 200 deletes 250, stops at 100 and is stored. A point at
// an equal chainage is deleted too, so the new one takes its place.
bool RodEHIDlgC::storePrincipalPoint(const FSPrincipalPTC& point)
{
    const double chainage = rodEhiChainage(point);
    FSPrincipalPTC last;
    // A point that could not be read may lie beyond the chainage: nothing
    // is deleted or stored then.
    const FSReadWatchC watch;
    for (;;)
    {
        const bool found = findLastPrincipalPoint(last);
        if (watch.failed())
        {
            rodTellRefused();
            return false;
        }
        if (!found || rodEhiChainage(last) < chainage)
            break;
        // A row that cannot be deleted would be found again and again.
        const FSRecordRefT ref = last.getRecordRef();
        const bool deleted = last.deleteStored();
        FSPrincipalPTC probe;
        // The row is loaded again by its reference, taken before the deletion, to make sure that
        // it is gone.
        if (!deleted || probe.load(ref))
        {
            rodTellRefused();
            return false;
        }
    }
    FixStringT name;
    name.format("%s", point.getPointId());
    FSRecordRefT ref;
    ::storePrincipalPoint(ref, name, m_jobName, point.getElementKind(), point.getValue3(), point.getValue2(),
                          point.getValue1(), point.getNumber());
    return ref.isValid() && ref.type != 0;
}

bool RodEHIDlgC::writePoint(double chainage, std::int32_t kind, double radius, double northing, double easting,
                            std::int16_t number)
{
    FSPrincipalPTC point;
    char name[40] = {};
    // The chainage is kept only in the id, rounded to three decimals: 557.0796 becomes 557.080.
    // Later comparisons use this rounded value.
    std::snprintf(name, sizeof name, "%.3lf", chainage);
    point.setPointId(name);
    point.setElementKind(kind);
    point.setValue3(radius);
    point.setValue2(northing);
    point.setValue1(easting);
    point.setNumber(number);
    return storePrincipalPoint(point);
}

void RodEHIDlgC::resetInput()
{
    m_chainage = INVALID_DOUBLE;
    m_first = INVALID_DOUBLE;
    m_second = INVALID_DOUBLE;
    m_deflection = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
    m_spiral = INVALID_DOUBLE;
    FSPrincipalPTC last;
    // The points of one curve share a number, so the last one's plus 1 counts intersection points,
    // not stored points.
    if (findLastPrincipalPoint(last))
        m_ipNumberText.format("%d", last.getNumber() + 1);
    else
        m_ipNumberText.format("1");
    focusById(CHAINAGE);
}

// Works in local frames as if the curve turned right, and brings in the sign only for the
// directions in the job. For radius 100, a deflection of half pi and no spiral, the start frame
// puts ST at (100, 100) and both tangent lengths come out as 100. The deflection must not be 0,
// since the tangent lengths divide by its sine and tangent.
RodEHIDlgC::CurveT RodEHIDlgC::computeCurve(double lastNorthing, double lastEasting, double ipNorthing,
                                            double ipEasting, double deflection, double radius, double spiral)
{
    const double s = radius < 0.0 ? -1.0 : 1.0;
    const double rho = std::fabs(radius);
    const double alpha = deflection;
    const double ls = spiral;
    // 1. The spiral's end in its own frame; beta its angle.
    double u = 0.0, v = 0.0;
    // Without a spiral u and v stay 0, so SC falls on TS and CS on ST.
    if (ls > 0.0)
        RodDataC::rodSpiralCoordinates(ls, rho, ls, u, v);
    const double beta = ls / (2.0 * rho);
    // 2. The start frame (origin TS, first axis across the tangent).
    const double a1 = v, a2 = u;
    // From SC (a1, a2) along the radius to the centre, then along another radius to CS (b1, b2).
    const double b1 = v + rho * std::cos(RODEHI_TWO_PI - beta) + rho * std::cos(RODEHI_PI - alpha + beta);
    const double b2 = u + rho * std::sin(RODEHI_TWO_PI - beta) + rho * std::sin(RODEHI_PI - alpha + beta);
    // 3. The end frame, mirrored at ST.
    const double m1 = u + rho * std::cos(beta + RODEHI_HALF_PI);
    const double m2 = v + rho * std::sin(beta + RODEHI_HALF_PI);
    // (m1, m2) is the centre seen from ST; e1a and e2a are SC in that frame, where CS lies at (u,
    // v).
    const double e1a = m1 + rho * std::cos(alpha + RODEHI_THREE_HALF_PI - beta);
    const double e2a = m2 + rho * std::sin(alpha + RODEHI_THREE_HALF_PI - beta);
    // 4. The turn between the frames.
    const double omega = RodDataC::rodAzimuth(a1, a2, b1, b2) - RodDataC::rodAzimuth(e1a, e2a, u, v);
    // 5. ST in the start frame.
    const double e1 = v - (std::cos(omega) * e1a - std::sin(omega) * e2a);
    // SC is known in both frames: its end-frame position, turned by omega, is taken from its
    // start-frame one. That leaves ST, with e1 across the start tangent and e2 along it.
    const double e2 = u - (std::sin(omega) * e1a + std::cos(omega) * e2a);
    CurveT c{};
    // 6. The tangent lengths.
    c.t1 = e2 - e1 / std::tan(alpha);
    // The end tangent gains e1 across the start tangent, hence the sine; t1 is e2 less what the
    // end tangent covers along the start tangent.
    c.t2 = e1 / std::sin(alpha);
    // 7. Directions in the job.
    const double aIn = RodDataC::rodAzimuth(lastNorthing, lastEasting, ipNorthing, ipEasting);
    const double aBack = RodDataC::rodAzimuth(ipNorthing, ipEasting, lastNorthing, lastEasting);
    const double aOut = aIn + s * alpha;
    // 8. TS and ST.
    c.ts[0] = ipNorthing + c.t1 * std::cos(aBack);
    c.ts[1] = ipEasting + c.t1 * std::sin(aBack);
    c.st[0] = ipNorthing + c.t2 * std::cos(aOut);
    c.st[1] = ipEasting + c.t2 * std::sin(aOut);
    // 9. and 10. SC and CS by their chords, the tangent turned by a third
    // of the spiral angle (Ls / (6 rho)).
    const double c1 = std::sqrt(v * v + u * u);
    const double turn = s * ls / (6.0 * rho);
    c.sc[0] = c.ts[0] + c1 * std::cos(aIn + turn);
    c.sc[1] = c.ts[1] + c1 * std::sin(aIn + turn);
    const double c2 = RodDataC::rodDistance(e1, e2, b1, b2);
    // Seen back from ST the curve lies on the other side of the tangent, so turn is subtracted.
    c.cs[0] = c.st[0] + c2 * std::cos(aOut + RODEHI_PI - turn);
    c.cs[1] = c.st[1] + c2 * std::sin(aOut + RODEHI_PI - turn);
    return c;
}

bool RodEHIDlgC::saveIntersectionPoint()
{
    FSPrincipalPTC last;
    // The last point decides what this IP writes (the start, an end point
    // or a curve): one that could not be read is no empty road.
    const FSReadWatchC watch;
    const bool any = findLastPrincipalPoint(last);
    if (watch.failed())
    {
        rodTellRefused();
        return false;
    }
    if (any && rodEhiChainage(last) >= m_chainage)
    {
        RodInvalidMsgBoxC box;
        box.run();
        return false;
    }
    // The removal and the writes of this IP stand or fall together; the box
    // and the cleared entry follow their commit.
    FSWriteTransactionC whole(nullptr, {});
    bool ok = true;
    if (!any)
        ok = writePoint(m_chainage, RodDataC::ROD_STRAIGHT, STRAIGHT_RADIUS, m_first, m_second, 1);
    else if (m_deflection == 0.0)
        ok = writePoint(m_chainage, RodDataC::ROD_END_POINT, m_radius, m_first, m_second,
                        static_cast<std::int16_t>(last.getNumber() + 1));
    else
    {
        const double s = m_radius < 0.0 ? -1.0 : 1.0;
        const CurveT c =
            computeCurve(last.getValue2(), last.getValue1(), m_first, m_second, m_deflection, m_radius, m_spiral);
        // The entry keeps its sign (the turn) for another try.
        const double rho = std::fabs(m_radius);
        const auto number = static_cast<std::int16_t>(last.getNumber() + 1);
        // Chainages run on from TS: SC after the spiral, CS at radius times deflection, ST one
        // spiral later. With radius 300, deflection 0.5, spiral 60 and start 1000 they are 1060,
        // 1150 and 1210. With a spiral of 0, SC replaces TS and ST replaces CS, as each pair has
        // one chainage.
        const double start = m_chainage - c.t1;
        // A failed write has shown its box; the rest are not attempted.
        ok = writePoint(start, RodDataC::ROD_SPIRAL, s * STRAIGHT_RADIUS, c.ts[0], c.ts[1], number) &&
             writePoint(start + m_spiral, RodDataC::ROD_CURVE, s * rho, c.sc[0], c.sc[1], number) &&
             writePoint(start + rho * m_deflection, RodDataC::ROD_SPIRAL, s * rho, c.cs[0], c.cs[1], number) &&
             writePoint(start + rho * m_deflection + m_spiral, RodDataC::ROD_STRAIGHT, STRAIGHT_RADIUS, c.st[0],
                        c.st[1], number);
    }
    if (!ok || !rodCommit(whole))
        return false;
    RodSaveSuccessMsgBoxC box;
    box.run();
    resetInput();
    return true;
}

void RodEHIDlgC::showAlignmentCheck()
{
    rodShowAlignmentCheck(m_application);
}
