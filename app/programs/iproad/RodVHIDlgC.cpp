/*
 * Shows the road's intersection points one by one, though the job stores only the principal points
 * along the axis. initRange() finds how many IPs there are; showCurrentIp() takes the stored
 * points of the current one through collectIpPoints() and rebuilds the IP as the crossing of the
 * tangents before and after its curve. The first point and a plain end point are shown as stored.
 * Left and right step through the IPs, and deleting removes the current IP with everything after
 * it. m_ipCount and m_current steer all of this, so initRange() must run before anything is shown.
 */
#include "app/programs/iproad/RodVHIDlgC.h"

#include <cmath>
#include <vector>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
double rodVhiChainage(const FSPrincipalPTC& point)
{
    // Preset to invalid, so a point whose chainage cannot be read does not yield an arbitrary
    // number.
    double chainage = INVALID_DOUBLE;
    RodDataC::rodChainageOf(point, chainage);
    return chainage;
}
} // namespace

RodVHIDlgC::RodVHIDlgC(RodApplC* application)
    : RodDataDlgC(DIALOG_ID), m_first(INVALID_DOUBLE), m_second(INVALID_DOUBLE), m_deflection(INVALID_DOUBLE),
      m_radius(INVALID_DOUBLE), m_spiral(INVALID_DOUBLE), m_application(application), m_ipCount(-1), m_current(-1),
      m_command(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_counterField = new StringAdgC(COUNTER, &m_counterText, nullptr);
    m_list = new SelectionListAdgC(CHAINAGE_LIST);
    m_list->addItemText(&m_chainageText, nullptr);
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
    m_deflectionField = new AngleAdgC(DEFLECTION, &m_deflection, nullptr, 0);
    m_radiusField = new CoordinateAdgC(RADIUS, &m_radius, nullptr, 0, INVALID_DOUBLE);
    m_spiralField = new DistanceAdgC(SPIRAL, &m_spiral, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t id : {ENTRY_SOFTKEY, CHECK_SOFTKEY, DELETE_SOFTKEY})
        m_softkeys->addSoftkey(id, &m_command);
    // The walk in deleteFromCurrentIp() ends when next() fails, so the iterator must not start
    // over at the first record.
    m_points.setWrapAround(false);
    initRange();
    showCurrentIp();
}

RodVHIDlgC::~RodVHIDlgC()
{
    hide();
    delete m_softkeys;
    delete m_spiralField;
    delete m_radiusField;
    delete m_deflectionField;
    delete m_secondField;
    delete m_firstField;
    delete m_list;
    delete m_counterField;
}

bool RodVHIDlgC::areAdgetsUsable() const
{
    return m_counterField->isUsable() && m_list->isUsable() && m_firstField->isUsable() &&
           m_secondField->isUsable() && m_deflectionField->isUsable() && m_radiusField->isUsable() &&
           m_spiralField->isUsable() && m_softkeys->isUsable();
}

void RodVHIDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_ESC)
    {
        // Any pending command is replaced.
        answer(command, VALUE_BACK);
        return;
    }
    // The arrow keys step only if the list has the focus or the pending command came from it; the
    // null test comes first because a key may arrive without a command.
    if ((code == KEY_LEFT || code == KEY_RIGHT) &&
        ((command != nullptr && command->getTarget() == m_list) || m_list->isWidgetFocused()))
    {
        step(code == KEY_LEFT ? -1 : 1);
        rodReplaceWithNop(command);
    }
}

// Steps in a ring: with five IPs, left from 1 shows 5 and right from 5 shows 1. With no current IP
// nothing happens.
void RodVHIDlgC::step(int direction)
{
    if (m_current < 1 || m_current > m_ipCount)
        return;
    if (direction < 0)
        m_current = m_current > 1 ? m_current - 1 : m_ipCount;
    else
        m_current = m_current < m_ipCount ? m_current + 1 : 1;
    showCurrentIp();
}

void RodVHIDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case ENTRY_SOFTKEY:
        answer(command, VALUE_ENTRY);
        return;
    case CHECK_SOFTKEY:
        rodShowAlignmentCheck(m_application);
        rodReplaceWithNop(command);
        return;
    case DELETE_SOFTKEY:
    {
        DamDelDataDlgC question;
        if (question.run() == 1)
        {
            if (deleteFromCurrentIp())
            {
                DamDataDeletedDlgC done;
                done.run();
            }
            // Shown again even after a refused deletion, because deleteFromCurrentIp() has set the
            // range back to IP 1 in both cases.
            showCurrentIp();
        }
        rodReplaceWithNop(command);
        return;
    }
    default:
        return;
    }
}

// Works in two ways. With k = -1, first and next become the points of lowest and highest chainage
// of the whole road, and spiral and radius are left alone. Otherwise first is the lowest point
// numbered k, next the lowest numbered k + 1, and spiral and radius come from the curve point of
// IP k. A point not found keeps the number -1.
void RodVHIDlgC::collectIpPoints(int k, FSPrincipalPTC& first, FSPrincipalPTC& next, double& spiral,
                                 double& radius)
{
    BusyStateGuardC busy;
    // Start values for the searches, read back as chainages: a very high one where the lowest is
    // sought, -1 where the highest is sought, so that even a point at 0 beats it. Points at 0, 120
    // and 300 give first = 0 and next = 300.
    first.setPointId("4294967.296");
    first.setNumber(-1);
    next.setPointId(k == -1 ? "-1" : "4294967.296");
    next.setNumber(-1);
    FSPrincipalPTC curveStart;
    curveStart.setElementKind(RodDataC::ROD_END_POINT);
    curveStart.setPointId("");
    bool curveFound = false;
    double firstChainage = rodVhiChainage(first);
    double nextChainage = rodVhiChainage(next);
    const std::string job = rodNarrow(m_jobName);
    // The program's data keeps the road its tangents are read on: one read
    // for both.
    const RodRoadPointsC* road = &m_road;
    if (m_application != nullptr)
        road = &m_application->getData().rodRoadPoints(job.c_str());
    else
        m_road.read(job.c_str());
    for (const RodRoadPointsC::RodPointT& held : road->points())
    {
        const FSPrincipalPTC& point = held.point;
        const double c = held.chainage;
        // A point without a valid chainage cannot take part in the comparisons below.
        if (!isValidDouble(c))
            continue;
        if (k == -1)
        {
            if (c < firstChainage)
            {
                firstChainage = c;
                first = point;
            }
            if (c > nextChainage)
            {
                nextChainage = c;
                next = point;
            }
            continue;
        }
        if (point.getNumber() == k)
        {
            if (c < firstChainage)
            {
                firstChainage = c;
                first = point;
            }
            // The first curve point met in the road's list counts; later ones with the same number
            // are ignored.
            if (!curveFound && point.getElementKind() == RodDataC::ROD_CURVE)
            {
                curveFound = true;
                curveStart = point;
            }
        }
        else if (point.getNumber() == k + 1 && c < nextChainage)
        {
            nextChainage = c;
            next = point;
        }
    }
    if (k == -1)
        return;
    // An IP without a curve start shows no radius and no spiral.
    if (curveFound && isValidDouble(firstChainage))
    {
        // The spiral length is the way from the IP's first point to the start of its curve: 100 to
        // 150 gives 50. Without a spiral the curve start is itself the first point and the length
        // is 0.
        spiral = rodVhiChainage(curveStart) - firstChainage;
        radius = curveStart.getValue3();
    }
    else
    {
        spiral = INVALID_DOUBLE;
        radius = INVALID_DOUBLE;
    }
}

void RodVHIDlgC::initRange()
{
    rodCurrentJobName(m_jobName);
    m_ipCount = -1;
    m_current = -1;
    FSPrincipalPTC first;
    FSPrincipalPTC next;
    double spiral = INVALID_DOUBLE;
    double radius = INVALID_DOUBLE;
    collectIpPoints(-1, first, next, spiral, radius);
    // The number of the road's last point serves as the count, which relies on the IPs being
    // numbered upwards along the road. An empty road leaves -1 here and in m_current.
    m_ipCount = next.getNumber();
    if (first.getNumber() > 0)
        m_current = 1;
}

void RodVHIDlgC::clearShown()
{
    m_chainageText.clear();
    m_counterText.format("-/-");
    m_first = m_second = m_deflection = m_radius = m_spiral = INVALID_DOUBLE;
}

// Handles three cases: IP 1 as stored, the last IP as stored if it is only the end point, and
// otherwise an IP rebuilt from its two neighbouring tangents. If a needed value is missing the
// display is blanked rather than left with the previous IP.
void RodVHIDlgC::showCurrentIp()
{
    const int n = m_ipCount;
    const int k = m_current;
    if (n <= 0)
    {
        clearShown();
        return;
    }
    if (k < 1 || k > n)
        return;
    FSPrincipalPTC first;
    FSPrincipalPTC next;
    double spiral = INVALID_DOUBLE;
    double radius = INVALID_DOUBLE;
    // The road's start has no tangent before it, so there is no deflection or spiral to show.
    if (k == 1)
    {
        collectIpPoints(-1, first, next, spiral, radius);
        m_chainageText.format("%s", first.getPointId());
        rodFormatCounter(m_counterText, k, n, COUNTER_LIMIT);
        m_first = first.getValue2();
        m_second = first.getValue1();
        m_radius = first.getValue3();
        m_deflection = INVALID_DOUBLE;
        m_spiral = INVALID_DOUBLE;
        return;
    }
    FSPrincipalPTC f;
    FSPrincipalPTC n2;
    if (k == n)
    {
        FSPrincipalPTC last;
        collectIpPoints(-1, first, last, spiral, radius);
        collectIpPoints(n, f, n2, spiral, radius);
        // If the last IP's first point practically coincides with the end of the road, it is a
        // lone end point. With both at 500.000 it is shown as stored; with 450 and 500 there is a
        // curve between them that must be rebuilt.
        if (rodVhiChainage(last) - rodVhiChainage(f) < 0.001)
        {
            // The end point.
            m_chainageText.format("%s", last.getPointId());
            rodFormatCounter(m_counterText, k, n, COUNTER_LIMIT);
            m_first = last.getValue2();
            m_second = last.getValue1();
            m_radius = last.getValue3();
            m_deflection = INVALID_DOUBLE;
            m_spiral = INVALID_DOUBLE;
            return;
        }
        // No IP n + 1 exists to supply the second point, so the end of the road closes the curve.
        n2 = last;
    }
    else
        collectIpPoints(k, f, n2, spiral, radius);
    // A single end point inside the road (an IP entered without deflection)
    // starts no element the road can follow: nothing to rebuild.
    if (k < n && f.getElementKind() == RodDataC::ROD_END_POINT)
    {
        clearShown();
        return;
    }
    const double cf = rodVhiChainage(f);
    const double cn = rodVhiChainage(n2);
    RodDataC* data = m_application != nullptr ? &m_application->getData() : nullptr;
    double aIn = INVALID_DOUBLE, aOut = INVALID_DOUBLE;
    // The tangents are read on the straights beside the curve, which pass
    // through the IPs as entered: a spiral's stored chord was turned by
    // Ls / (6 rho), not by the clothoid's own chord angle, and the road's
    // tangent at its start would carry that gap (5.5e-6 rad at rho 200,
    // Ls 50).
    if (data != nullptr && isValidDouble(cf) && isValidDouble(cn))
    {
        data->rodTangentAtPrincipalPoint(cf, aIn);
        if (k < n)
            data->rodTangentAtPrincipalPoint(cn, aOut);
        else if (isValidDouble(aIn))
        {
            // The last IP's curve has no straight after it; its transitions
            // are symmetric, so the chord from its first to its last point
            // halves the turn.
            aOut = 2.0 * RodDataC::rodAzimuth(f.getValue2(), f.getValue1(), n2.getValue2(), n2.getValue1()) - aIn;
            // Twice the chord's azimuth less aIn can leave the full circle: in degrees, a chord at
            // 10 and aIn at 30 give -10, which has to be folded back.
            RodDataC::rodNormalize(aOut);
        }
    }
    if (!isValidDouble(aIn) || !isValidDouble(aOut) || !isValidDouble(cf) || !isValidDouble(cn))
    {
        clearShown();
        return;
    }
    // Makes the difference non-negative across north: in degrees, 350 in and 20 out become 380 -
    // 350 = 30. A left turn from 20 to 350 gives 330, which the next step folds to 30, so the
    // deflection carries no side.
    if (aOut < aIn)
        aOut += RodDataC::ROD_TWO_PI;
    double alpha = aOut - aIn;
    if (alpha > RodDataC::ROD_PI)
        alpha = RodDataC::ROD_TWO_PI - alpha;
    // After a half turn the tangents are parallel: they have no crossing, and the sine used as
    // divisor below would vanish.
    if (alpha == RodDataC::ROD_PI)
    {
        clearShown();
        return;
    }
    // Value 2 goes with the cosine of the azimuth and value 1 with the sine, here and when the IP
    // is placed; exchanging them in one place would put the IP elsewhere.
    const double fx = f.getValue2(), fy = f.getValue1();
    const double nx = n2.getValue2(), ny = n2.getValue1();
    // The angle at the first point between the incoming tangent and the chord. Folding handles
    // north: in degrees, 359 against 1 differ by 358, that is by 2.
    double delta = std::fabs(RodDataC::rodAzimuth(fx, fy, nx, ny) - aIn);
    if (delta > RodDataC::ROD_PI)
        delta = RodDataC::ROD_TWO_PI - delta;
    // The first point, the second point and the IP form a triangle. Its outer angle at the IP is
    // alpha, so the angle at the second point is what delta leaves of it.
    const double gamma = alpha - delta;
    const double d = RodDataC::rodDistance(fx, fy, nx, ny);
    // The law of sines gives the tangent length from the first point to the IP; the inner angle
    // there has the same sine as alpha. With alpha 60 degrees, delta 30 and a chord of 100, t is
    // 100 * 0.5 / 0.866 = 57.735.
    const double t = d * std::sin(gamma) / std::sin(alpha);
    m_first = fx + t * std::cos(aIn);
    m_second = fy + t * std::sin(aIn);
    // The IP's chainage is counted along the tangent, not the curve: a first point at 100 and t =
    // 57.735 show 157.735.
    m_chainageText.format("%.3lf", cf + t);
    rodFormatCounter(m_counterText, k, n, COUNTER_LIMIT);
    m_deflection = alpha;
    m_radius = radius;
    m_spiral = spiral;
}

// Deletes every principal point numbered m_current or higher: at IP 3 of 5 the points of 3, 4 and
// 5 go and those of 1 and 2 stay. The references are gathered first, so the walk is over before
// any row is deleted.
bool RodVHIDlgC::deleteFromCurrentIp()
{
    BusyStateGuardC busy;
    std::vector<FSRecordRefT> gone;
    const std::string job = rodNarrow(m_jobName);
    FSPrincipalPTC point;
    for (bool on = m_points.open(job.c_str(), "*"); on; on = m_points.next())
    {
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        if (point.load(ref) && point.getNumber() >= m_current)
            gone.push_back(ref);
    }
    // All of them or none: a road cut half-way would hold a broken IP. The
    // deleted box only once they are gone; a refusal says so.
    bool deleted = true;
    {
        FSWriteTransactionC whole(nullptr, {});
        FSStorageC* storage = FSStorageC::getInstance();
        for (const FSRecordRefT& ref : gone)
            deleted = deleted && storage->deleteRow(ref, FS_ITEM_IP_ROAD_PRINCIPAL_POINT);
        // After one refused row the remaining deletions and the commit are skipped, and the
        // transaction ends uncommitted.
        deleted = deleted && whole.commit();
    }
    if (!deleted)
        rodTellRefused();
    // Counts anew after success and refusal alike, and makes IP 1 the current one if the road
    // still has points.
    initRange();
    return deleted;
}
