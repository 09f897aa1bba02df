// The road's data over the survey's fixture (real boxes, real job files, a
// main object): the road designed by intersection points and rebuilt from
// its principal points, the principal points entered and browsed one by
// one, the horizontal-method menu and the boxes of these dialogs; saves
// that fail half-way leave the job as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCHMDlgC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/programs/iproad/RodEHPDlgC.h"
#include "app/programs/iproad/RodEditMenuDlgC.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/programs/iproad/RodVHPDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/iproad/RodECPDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/RefusedCommit.h"
#include "support/SqliteRows.h"

namespace
{
using namespace iproadtest;

constexpr int BOX_INVALID = 31276;
constexpr int BOX_SAVED = 31279;
constexpr int BOX_OVERWRITE = 31272;
constexpr int BOX_END_EXISTS = 31316;
constexpr int BOX_NO_END = 31319;
constexpr int BOX_NO_IP = 31313;
constexpr int BOX_CHECK = 31263;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int BOX_DELETE = 7075;
constexpr int BOX_DELETED = 7055;
constexpr int BOX_NO_DATA = 7070;

// A stored principal point as read back.
struct StoredT
{
    std::string name;
    int kind;
    double northing;
    double easting;
    double radius;
    int number;
};

std::vector<StoredT> storedPointsOf(const char* job)
{
    std::vector<StoredT> out;
    FSPrincipalPtIteratorC it;
    it.setWrapAround(false);
    for (bool on = it.open(job, "*"); on; on = it.next())
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSPrincipalPTC p;
        if (p.load(ref))
            out.push_back({p.getPointId(), p.getElementKind(), p.getValue2(), p.getValue1(), p.getValue3(),
                           p.getNumber()});
    }
    return out;
}

std::vector<std::string> names(const std::vector<StoredT>& points)
{
    std::vector<std::string> out;
    for (const StoredT& p : points)
        out.push_back(p.name);
    return out;
}

// The textbook tangent length of a symmetric spiral-curve-spiral: the
// clothoid's end by Simpson's rule on the Fresnel integrands, its shift p
// and k, then T = (R + p) tan(a / 2) + k.
double textbookTangent(double r, double a, double ls)
{
    if (ls == 0.0)
        return r * std::tan(a / 2.0);
    const int n = 4000;
    const double h = ls / n;
    double x = 0.0, y = 0.0;
    for (int i = 0; i <= n; ++i)
    {
        const double l = i * h;
        const double w = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const double phi = l * l / (2.0 * r * ls);
        x += w * std::cos(phi);
        y += w * std::sin(phi);
    }
    x *= h / 3.0;
    y *= h / 3.0;
    const double th = ls / (2.0 * r);
    const double p = y - r * (1.0 - std::cos(th));
    const double k = x - r * std::sin(th);
    return (r + p) * std::tan(a / 2.0) + k;
}

// The chainage of the next IP along the road: the last one's, back by its
// tangent, along its curve and spirals, on to the next IP.
double nextIpChainage(double c, double r, double a, double ls, double distance)
{
    const double t = textbookTangent(r, a, ls);
    return c - t + r * a + ls + distance - t;
}
// The road of the view's test: IP 2 at 1000 (rho 200, 0.5, Ls 50), IP 3
// 600 m on (rho 300, 0.3, no spirals), IP 4 500 m on.
double c3()
{
    return nextIpChainage(1000.0, 200.0, 0.5, 50.0, 600.0);
}
double c4()
{
    return nextIpChainage(c3(), 300.0, 0.3, 0.0, 500.0);
}

class RodRoadData : public IpRoadFixture
{
protected:
    void SetUp() override
    {
        IpRoadFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
    }
    // The program past its set-up, then in the state.
    void openState(std::int32_t state)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RodApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
        if (state != RodApplC::STATE_MAIN_MENU)
            ASSERT_TRUE(m_appl->switchToState(state));
    }
    template <class D>
    D& shown()
    {
        D* d = dynamic_cast<D*>(top());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Fills the IP entry and saves; the boxes shown.
    std::vector<int> saveIp(RodEHIDlgC& d, double c, double n, double e, double a, double r, double ls)
    {
        d.m_chainage = c;
        d.m_first = n;
        d.m_second = e;
        d.m_deflection = a;
        d.m_radius = r;
        d.m_spiral = ls;
        return boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodEHIDlgC::SAVE_SOFTKEY)); });
    }
    // A road of IPs: start (0; 0, 0), then the list, then an end point.
    void designRoad(RodEHIDlgC& d, const std::vector<std::vector<double>>& ips)
    {
        ASSERT_EQ(saveIp(d, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0), std::vector<int>{BOX_SAVED});
        for (const auto& ip : ips)
            ASSERT_EQ(saveIp(d, ip[0], ip[1], ip[2], ip[3], ip[4], ip[5]), std::vector<int>{BOX_SAVED});
    }
    // Makes the insert of the principal point of this name fail.
    void failInsertOf(const char* name)
    {
        std::string alias;
        int jobId = 0;
        ASSERT_TRUE(FSStorageC::getInstance()->getDatabase().findJob(job(), FS_CONTENT_FIXPOINT, alias, jobId));
        const std::string sql = "CREATE TEMP TRIGGER road_full BEFORE INSERT ON " + alias +
                                ".fs_main WHEN NEW.fs_textid = '" + name +
                                "' BEGIN SELECT RAISE(ABORT, 'full'); END;";
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec(sql), ISConnectionC::RC_OK);
    }
    void healStorage()
    {
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER temp.road_full;"),
                  ISConnectionC::RC_OK);
    }

    // The set-up chooses the job the program works in.
    static std::string job() { return text(913); }
    static std::vector<StoredT> storedPoints() { return storedPointsOf(job().c_str()); }

    RodApplC* m_appl = nullptr;
};

// The cases of the curve: tangent lengths as the entry computes them and as
// the textbook gives them, and the points it stores.
TEST_F(RodRoadData, TheIntersectionPointEntryStoresTheCurvesPrincipalPoints)
{
    openState(RodApplC::STATE_EDIT_IP);
    RodEHIDlgC& d = shown<RodEHIDlgC>();
    EXPECT_EQ(msgbox::narrow(d.m_ipNumberText), "1");

    // The first save: the road's start only, whatever the curve.
    EXPECT_EQ(saveIp(d, 0.0, 0.0, 0.0, 0.7, -300.0, 40.0), std::vector<int>{BOX_SAVED});
    std::vector<StoredT> points = storedPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].name, "0.000");
    EXPECT_EQ(points[0].kind, 0);
    EXPECT_EQ(points[0].radius, 99999999.999);
    EXPECT_EQ(points[0].number, 1);
    EXPECT_EQ(msgbox::narrow(d.m_ipNumberText), "2");
    EXPECT_FALSE(isValidDouble(d.m_chainage)) << "the input reset";

    struct CaseT
    {
        double r, a, ls, t;
    };
    for (const CaseT& c : {CaseT{100, 0.5, 0, 25.53419}, CaseT{200, 0.5, 50, 76.18823},
                           CaseT{500, 0.3, 100, 125.67680}, CaseT{-200, 0.5, 50, 76.18823}})
    {
        SCOPED_TRACE(c.r + c.ls);
        const RodEHIDlgC::CurveT curve = RodEHIDlgC::computeCurve(0.0, 0.0, 1000.0, 0.0, c.a, c.r, c.ls);
        EXPECT_NEAR(curve.t1, c.t, 1e-5);
        EXPECT_NEAR(curve.t2, c.t, 1e-5) << "symmetric";
        EXPECT_NEAR(curve.t1, textbookTangent(std::fabs(c.r), c.a, c.ls), 1e-4);
        EXPECT_NEAR(curve.ts[0], 1000.0 - c.t, 1e-5);
        EXPECT_NEAR(curve.ts[1], 0.0, 1e-9);
        const double out = c.r < 0 ? -c.a : c.a;
        EXPECT_NEAR(curve.st[0], 1000.0 + c.t * std::cos(out), 1e-5);
        EXPECT_NEAR(curve.st[1], c.t * std::sin(out), 1e-5);
    }

    // rho 200, alpha 0.5, Ls 50 turning left, the IP at chainage 1000 due north.
    EXPECT_EQ(saveIp(d, 1000.0, 1000.0, 0.0, 0.5, -200.0, 50.0), std::vector<int>{BOX_SAVED});
    points = storedPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(names(points), (std::vector<std::string>{"0.000", "923.812", "973.812", "1023.812", "1073.812"}));
    const int kinds[] = {2, 1, 2, 0};
    const double radii[] = {-99999999.999, -200.0, -200.0, 99999999.999};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(points[i + 1].kind, kinds[i]) << i;
        EXPECT_EQ(points[i + 1].radius, radii[i]) << i;
        EXPECT_EQ(points[i + 1].number, 2) << i;
    }
    EXPECT_NEAR(points[1].northing, 1000.0 - 76.18823, 1e-5);
    EXPECT_NEAR(points[4].northing, 1000.0 + 76.18823 * std::cos(0.5), 1e-5);
    EXPECT_NEAR(points[4].easting, -76.18823 * std::sin(0.5), 1e-5);
    EXPECT_EQ(msgbox::narrow(d.m_ipNumberText), "3");

    // An IP at the last chainage: refused, nothing stored, the input kept.
    EXPECT_EQ(saveIp(d, 1073.812, 2000.0, 0.0, 0.0, 1.0, 0.0), std::vector<int>{BOX_INVALID});
    EXPECT_EQ(storedPoints().size(), 5u);
    EXPECT_EQ(d.m_chainage, 1073.812);
    // Missing or negative input: refused.
    d.m_spiral = -1.0;
    d.m_chainage = 3000.0;
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodEHIDlgC::SAVE_SOFTKEY)); }),
              std::vector<int>{BOX_INVALID});

    // The end: deflection 0 keeps the radius and its sign.
    EXPECT_EQ(saveIp(d, 1500.0, 1400.0, -200.0, 0.0, -350.0, 0.0), std::vector<int>{BOX_SAVED});
    points = storedPoints();
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[5].name, "1500.000");
    EXPECT_EQ(points[5].kind, 3);
    EXPECT_EQ(points[5].radius, -350.0);
    EXPECT_EQ(points[5].number, 3);
}

// Without spirals a curve leaves its start and the tangent's; a curve whose
// TS lies before the last points of the one before cuts them away.
TEST_F(RodRoadData, ACurveWithoutSpiralsAndAnOverlappingCurve)
{
    openState(RodApplC::STATE_EDIT_IP);
    RodEHIDlgC& d = shown<RodEHIDlgC>();
    designRoad(d, {{1000.0, 1000.0, 0.0, 0.5, 100.0, 0.0}});
    std::vector<StoredT> points = storedPoints();
    ASSERT_EQ(names(points), (std::vector<std::string>{"0.000", "974.466", "1024.466"}));
    EXPECT_EQ(points[1].kind, 1);
    EXPECT_EQ(points[1].radius, 100.0);
    EXPECT_EQ(points[2].kind, 0);
    // The next IP 30 m on: its TS (about 1030 - 25.5) lies before the last
    // point of the curve before, which goes.
    const double az = 0.5;
    const double n = 1000.0 + 55.0 * std::cos(az), e = 55.0 * std::sin(az);
    EXPECT_EQ(saveIp(d, 1030.0, n, e, 0.5, 100.0, 0.0), std::vector<int>{BOX_SAVED});
    points = storedPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].name, "1004.466");
    EXPECT_EQ(points[2].number, 3);
    EXPECT_EQ(points[3].name, "1054.466");
}

// A write failing at the curve's third point: the road as it was, the
// memory-full box once, no success box, the input kept.
TEST_F(RodRoadData, AFailedWriteOfAnIntersectionPointLeavesTheRoadAsItWas)
{
    openState(RodApplC::STATE_EDIT_IP);
    RodEHIDlgC& d = shown<RodEHIDlgC>();
    designRoad(d, {{1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0}});
    const std::vector<StoredT> before = storedPoints();
    ASSERT_EQ(before.size(), 5u);
    // The next curve's TS lies before the last point, which the save
    // removes first; its CS (the third write) fails.
    const double n = 1000.0 + 100.0 * std::cos(0.5), e = 100.0 * std::sin(0.5);
    const RodEHIDlgC::CurveT c = RodEHIDlgC::computeCurve(1000.0, 0.0, n, e, 0.4, 150.0, 30.0);
    char cs[32];
    std::snprintf(cs, sizeof cs, "%.3f", 1100.0 - c.t1 + 150.0 * 0.4);
    failInsertOf(cs);
    EXPECT_EQ(saveIp(d, 1100.0, n, e, 0.4, 150.0, 30.0), std::vector<int>{BOX_MEMORY_FULL});
    const std::vector<StoredT> after = storedPoints();
    EXPECT_EQ(names(after), names(before));
    EXPECT_EQ(after.back().northing, before.back().northing);
    EXPECT_EQ(d.m_chainage, 1100.0) << "the input stays";
    EXPECT_EQ(msgbox::narrow(d.m_ipNumberText), "3");
    healStorage();
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodEHIDlgC::SAVE_SOFTKEY)); }), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(storedPoints().size(), 8u);
}

// A left-hand curve whose TS lies before the road's last point: the save
// deletes that point and writes four. A write, that delete or the commit
// refused: the memory box once, the road as it was, and the entry kept as
// typed, its turn (the radius's sign) included, so the next try stores the
// same left-hand curve.
TEST_F(RodRoadData, AnIntersectionPointTheJobRefusesKeepsItsEntryAndItsTurn)
{
    openState(RodApplC::STATE_EDIT_IP);
    RodEHIDlgC& d = shown<RodEHIDlgC>();
    designRoad(d, {{1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0}});
    const std::vector<StoredT> before = storedPoints();
    ASSERT_EQ(before.size(), 5u);
    const double n = 1000.0 + 100.0 * std::cos(0.5), e = 100.0 * std::sin(0.5);
    struct RowT
    {
        const char* what;
        int kind; // 0 a write, 1 the delete, 2 the commit
    };
    for (const RowT& row : {RowT{"write", 0}, RowT{"delete", 1}, RowT{"commit", 2}})
    {
        SCOPED_TRACE(row.what);
        if (row.kind == 0)
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_FIXPOINT, "1"));
        else if (row.kind == 1)
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_FIXPOINT, "1", true));
        else
            ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_FIXPOINT, "1"));
        EXPECT_EQ(saveIp(d, 1100.0, n, e, 0.4, -150.0, 30.0), std::vector<int>{BOX_MEMORY_FULL});
        allowWrites();
        refusedcommit::allowCommits();
        EXPECT_FALSE(inTransaction());
        const std::vector<StoredT> after = storedPoints();
        EXPECT_EQ(names(after), names(before));
        EXPECT_EQ(after.back().northing, before.back().northing);
        EXPECT_EQ(d.m_chainage, 1100.0);
        EXPECT_EQ(d.m_radius, -150.0) << "the turn stays";
        EXPECT_EQ(d.m_spiral, 30.0);
        EXPECT_EQ(msgbox::narrow(d.m_ipNumberText), "3");
    }
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodEHIDlgC::SAVE_SOFTKEY)); }), std::vector<int>{BOX_SAVED});
    const std::vector<StoredT> points = storedPoints();
    ASSERT_EQ(points.size(), 8u);
    const double radii[] = {-99999999.999, -150.0, -150.0, 99999999.999};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(points[i + 4].radius, radii[i]) << i;
        EXPECT_EQ(points[i + 4].number, 3) << i;
    }
}

// The IP view rebuilds each IP from the road; left and right wrap; the
// road is deleted from the shown IP on.
TEST_F(RodRoadData, TheIntersectionPointViewRebuildsBrowsesAndDeletes)
{
    openState(RodApplC::STATE_EDIT_IP);
    {
        RodEHIDlgC& d = shown<RodEHIDlgC>();
        const double n3 = 1000.0 + 600.0 * std::cos(0.5), e3 = 600.0 * std::sin(0.5);
        const double n4 = n3 + 500.0 * std::cos(0.2), e4 = e3 + 500.0 * std::sin(0.2);
        designRoad(d, {{1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0},
                       {c3(), n3, e3, 0.3, -300.0, 0.0},
                       {c4(), n4, e4, 0.4, 250.0, 40.0}});
    }
    // The last IP entered is a curve: no end point yet.
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_VIEW_IP));
    RodVHIDlgC& v = shown<RodVHIDlgC>();
    ASSERT_EQ(v.getIpCount(), 4);
    EXPECT_EQ(v.getCurrentIp(), 1);
    EXPECT_EQ(msgbox::narrow(v.m_counterText), "1/4");
    EXPECT_EQ(msgbox::narrow(v.m_chainageText), "0.000");
    EXPECT_FALSE(isValidDouble(v.m_deflection));

    struct IpT
    {
        int k;
        double chainage, n, e, a, r, ls;
    };
    const double n3 = 1000.0 + 600.0 * std::cos(0.5), e3 = 600.0 * std::sin(0.5);
    const double n4 = n3 + 500.0 * std::cos(0.2), e4 = e3 + 500.0 * std::sin(0.2);
    for (const IpT& ip : {IpT{2, 1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0}, IpT{3, c3(), n3, e3, 0.3, -300.0, 0.0},
                          IpT{4, c4(), n4, e4, 0.4, 250.0, 40.0}})
    {
        SCOPED_TRACE(ip.k);
        v.step(+1);
        ASSERT_EQ(v.getCurrentIp(), ip.k);
        // The rebuilt chainage follows the stored ones (mm); the point within
        // 1 mm and the deflection within 1e-6 rad of what was entered, IP 4
        // (the last, no straight after it) by its symmetry.
        EXPECT_NEAR(std::stod(msgbox::narrow(v.m_chainageText)), ip.chainage, 1e-3 + 1e-9);
        EXPECT_NEAR(v.m_first, ip.n, 1e-3);
        EXPECT_NEAR(v.m_second, ip.e, 1e-3);
        EXPECT_NEAR(v.m_deflection, ip.a, 1e-6);
        EXPECT_EQ(v.m_radius, ip.r);
        EXPECT_NEAR(v.m_spiral, ip.ls, 1e-9);
        EXPECT_EQ(msgbox::narrow(v.m_counterText), std::to_string(ip.k) + "/4");
    }
    // Right on the last: the first; left on the first: the last.
    v.step(+1);
    EXPECT_EQ(v.getCurrentIp(), 1);
    v.step(-1);
    EXPECT_EQ(v.getCurrentIp(), 4);
    // The keys on the list do the same.
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(v.getCurrentIp(), 1);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(v.getCurrentIp(), 4);

    // Delete from IP 3: asked (second button keeps all), then 7055.
    v.step(-1);
    ASSERT_EQ(v.getCurrentIp(), 3);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHIDlgC::DELETE_SOFTKEY)); }, 0),
              std::vector<int>{BOX_DELETE});
    EXPECT_EQ(storedPoints().size(), 11u);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHIDlgC::DELETE_SOFTKEY)); }),
              (std::vector<int>{BOX_DELETE, BOX_DELETED}));
    EXPECT_EQ(storedPoints().size(), 5u);
    EXPECT_EQ(v.getIpCount(), 2);
    EXPECT_EQ(v.getCurrentIp(), 1);
    EXPECT_EQ(msgbox::narrow(v.m_counterText), "1/2");
    // The road check of what is left.
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHIDlgC::CHECK_SOFTKEY)); }), std::vector<int>{BOX_CHECK});
    // The entry: the next IP is number 3.
    ASSERT_TRUE(pressSoftkey(RodVHIDlgC::ENTRY_SOFTKEY));
    ASSERT_EQ(topId(), RodEHIDlgC::DIALOG_ID);
    EXPECT_EQ(msgbox::narrow(shown<RodEHIDlgC>().m_ipNumberText), "3");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodVHIDlgC::DIALOG_ID);
}

// An IP entered without deflection inside the road is a single end point
// that starts no element: the view shows it empty, not a triangle read
// against the next curve.
TEST_F(RodRoadData, AnIpWithoutDeflectionInsideTheRoadIsShownEmpty)
{
    openState(RodApplC::STATE_EDIT_IP);
    {
        RodEHIDlgC& d = shown<RodEHIDlgC>();
        designRoad(d, {{500.0, 500.0, 0.0, 0.0, 1.0, 0.0},
                       {1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0},
                       {1500.0, 1000.0 + 500.0 * std::cos(0.5), 500.0 * std::sin(0.5), 0.0, 1.0, 0.0}});
    }
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_VIEW_IP));
    RodVHIDlgC& v = shown<RodVHIDlgC>();
    ASSERT_EQ(v.getIpCount(), 4);
    v.step(+1);
    ASSERT_EQ(v.getCurrentIp(), 2);
    EXPECT_EQ(msgbox::narrow(v.m_counterText), "-/-");
    EXPECT_TRUE(msgbox::narrow(v.m_chainageText).empty());
    EXPECT_FALSE(isValidDouble(v.m_first));
    EXPECT_FALSE(isValidDouble(v.m_deflection));
    // The end IP still shows its point.
    v.step(-1);
    ASSERT_EQ(v.getCurrentIp(), 1);
    v.step(-1);
    ASSERT_EQ(v.getCurrentIp(), 4);
    EXPECT_EQ(msgbox::narrow(v.m_counterText), "4/4");
    EXPECT_EQ(v.m_second, 500.0 * std::sin(0.5));
}

// A deletion that fails on one of the points deletes none of them.
TEST_F(RodRoadData, ADeletionFromAnIpThatFailsLeavesTheRoadAsItWas)
{
    openState(RodApplC::STATE_EDIT_IP);
    designRoad(shown<RodEHIDlgC>(), {{1000.0, 1000.0, 0.0, 0.5, 200.0, 50.0}, {1500.0, 1400.0, 200.0, 0.0, 1.0, 0.0}});
    const std::vector<StoredT> before = storedPoints();
    ASSERT_EQ(before.size(), 6u);
    std::string alias;
    int jobId = 0;
    ASSERT_TRUE(FSStorageC::getInstance()->getDatabase().findJob(job(), FS_CONTENT_FIXPOINT, alias, jobId));
    ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec(
                  "CREATE TEMP TRIGGER road_kept BEFORE DELETE ON " + alias +
                  ".fs_main WHEN OLD.fs_textid = '1500.000' BEGIN SELECT RAISE(ABORT, 'kept'); END;"),
              ISConnectionC::RC_OK);
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_VIEW_IP));
    RodVHIDlgC& v = shown<RodVHIDlgC>();
    v.step(+1);
    ASSERT_EQ(v.getCurrentIp(), 2);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHIDlgC::DELETE_SOFTKEY)); }),
              (std::vector<int>{BOX_DELETE, BOX_MEMORY_FULL})) << "no 7055";
    EXPECT_EQ(names(storedPoints()), names(before));
    EXPECT_EQ(v.getIpCount(), 3);
    ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER temp.road_kept;"), ISConnectionC::RC_OK);
    // Every delete taken, the commit refused: the same.
    ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_FIXPOINT, "1", true));
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHIDlgC::DELETE_SOFTKEY)); }),
              (std::vector<int>{BOX_DELETE, BOX_MEMORY_FULL}));
    refusedcommit::allowCommits();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(names(storedPoints()), names(before));
    EXPECT_EQ(v.getIpCount(), 3);
}

// The road's points file held by another program (Python's sqlite3) while
// an entry looks for the point it would replace (or for the end point, or
// for the points an intersection point stores again): the look-up gives up,
// box 6745 names the job and nothing is stored, not even as the holder lets
// go right after the look-up gave up; the entry keeps its values. Let go,
// the same key acts once.
class RodHeldRoadData : public RodRoadData
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        RodRoadData::SetUp();
    }
    void TearDown() override
    {
        RodRoadData::TearDown();
        letgovfs::uninstall();
    }
};

TEST_F(RodHeldRoadData, AnEntryWhoseLookUpCannotReadStoresNothingAndNamesTheJob)
{
    openState(RodApplC::STATE_MAIN_MENU);
    storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 1, 100, 5, -250}}, job().c_str());
    FSFixedPointC fixed;
    fixed.setJobName(job().c_str());
    fixed.setPointId("P1");
    fixed.setNorthing(1.0);
    fixed.setEasting(2.0);
    fixed.setHeight(3.0);
    ASSERT_TRUE(fixed.store());
    struct CaseT
    {
        const char* what;
        std::int32_t state;
        // Fills the entry and presses its save key.
        std::function<void()> save;
        // The boxes once let go (the first button on the question).
        std::vector<int> through;
        // The points (name, kind) after.
        std::vector<std::pair<std::string, int>> after;
        double fixedNorthing;
    };
    const auto principal = [this](int kind, double chainage, double radius) {
        return [this, kind, chainage, radius] {
            RodEHPDlgC& d = shown<RodEHPDlgC>();
            d.chooseElement(kind);
            d.m_chainage = chainage;
            d.m_radius = radius;
            d.m_first = chainage;
            d.m_second = 5.0;
            ASSERT_TRUE(pressSoftkey(RodEHPDlgC::SAVE_SOFTKEY));
        };
    };
    const std::vector<CaseT> cases = {
        {"principal point over one of its chainage", RodApplC::STATE_EDIT_PRINCIPAL, principal(2, 100.0, -250.0),
         {BOX_OVERWRITE, BOX_SAVED}, {{"0.000", 0}, {"100.000", 2}}, 1.0},
        {"end point", RodApplC::STATE_EDIT_PRINCIPAL, principal(3, 300.0, STRAIGHT), {BOX_SAVED},
         {{"0.000", 0}, {"100.000", 2}, {"300.000", 3}}, 1.0},
        {"fixed point over one of its id", RodApplC::STATE_EDIT_FIXED,
         [this] {
             RodECPDlgC& d = shown<RodECPDlgC>();
             d.m_pointId.format("P1");
             d.m_northing = 10.0;
             d.m_easting = 20.0;
             d.m_height = 30.0;
             d.m_code.format("NEW");
             ASSERT_TRUE(pressSoftkey(RodECPDlgC::SAVE_SOFTKEY));
         },
         {BOX_OVERWRITE, BOX_SAVED}, {{"0.000", 0}, {"100.000", 2}, {"300.000", 3}}, 10.0},
        // The last point decides what an intersection point writes: not
        // read, the road is no empty one to start.
        {"intersection point after the end point", RodApplC::STATE_EDIT_IP,
         [this] { saveIp(shown<RodEHIDlgC>(), 500.0, 500.0, 0.0, 0.0, -420.0, 0.0); },
         {BOX_SAVED}, {{"0.000", 0}, {"100.000", 2}, {"300.000", 3}, {"500.000", 3}}, 10.0},
    };
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    const std::string name = ISDatabaseC::makeFileName(job(), FS_CONTENT_FIXPOINT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    const std::string folder = m_root.host("holder");
    std::filesystem::create_directories(folder);
    const auto points = [] {
        std::vector<std::pair<std::string, int>> out;
        for (const StoredT& p : storedPoints())
            out.emplace_back(p.name, p.kind);
        return out;
    };
    const auto fixedNorthing = [] {
        FSFixedPointC p;
        FSFixedPointIteratorC it;
        FSRecordRefT ref;
        if (!it.openExact(job().c_str(), "P1") || it.getCount() != 1)
            return -1.0;
        it.getCurrentRef(ref);
        return p.load(ref) ? p.getNorthing() : -2.0;
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_appl->switchToState(c.state));
        const std::int16_t entry = topId();
        const std::vector<std::string> fileBefore = sqliteRows(file);
        ASSERT_GT(fileBefore.size(), 2u);
        {
            LockHolderC holder(file, "exclusive", folder);
            ASSERT_TRUE(holder.holds()) << holder.answer();
            const std::uint64_t giveUps = connection.getBusyGiveUps();
            letgovfs::arm(name, [&] { return connection.getBusyGiveUps() > giveUps; }, [&] { holder.release(); });
            const std::size_t shownBefore = m_factory.shown.size();
            std::vector<int> shown;
            {
                // The waits for the file run on the clock.
                ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                shown = boxesOf(c.save);
            }
            letgovfs::disarm();
            holder.release();
            EXPECT_EQ(shown, std::vector<int>{6745});
            ASSERT_GT(m_factory.lines.size(), shownBefore);
            std::vector<std::string> lines;
            for (const std::string& line : m_factory.lines[shownBefore])
                if (line != "" && line != " ")
                    lines.push_back(line);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), job());
        }
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(file), fileBefore) << "nothing stored";
        EXPECT_EQ(topId(), entry) << "the entry stays";
        if (c.state == RodApplC::STATE_EDIT_FIXED)
            EXPECT_EQ(shown<RodECPDlgC>().m_northing, 10.0);
        else if (c.state == RodApplC::STATE_EDIT_IP)
            EXPECT_EQ(shown<RodEHIDlgC>().m_chainage, 500.0);
        else
            EXPECT_EQ(shown<RodEHPDlgC>().m_chainage, c.after.back().first == "300.000" ? 300.0 : 100.0);

        // Let go: the same key acts, once.
        if (c.through.front() == BOX_OVERWRITE)
            pushKey(KEY_SOFT1);
        EXPECT_EQ(boxesOf(c.save, 1), c.through);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(points(), c.after);
        EXPECT_EQ(fixedNorthing(), c.fixedNorthing);
    }
}

TEST_F(RodRoadData, TheIntersectionPointViewOfAnEmptyJobAndOfAnEndPoint)
{
    openState(RodApplC::STATE_VIEW_IP);
    {
        RodVHIDlgC& v = shown<RodVHIDlgC>();
        EXPECT_EQ(msgbox::narrow(v.m_counterText), "-/-");
        EXPECT_EQ(msgbox::narrow(v.m_chainageText), "");
        EXPECT_FALSE(isValidDouble(v.m_first) || isValidDouble(v.m_radius));
        deliverKey(KEY_RIGHT);
        EXPECT_EQ(msgbox::narrow(v.m_counterText), "-/-");
    }
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_EDIT_IP));
    designRoad(shown<RodEHIDlgC>(), {{500.0, 500.0, 0.0, 0.0, -420.0, 0.0}});
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_VIEW_IP));
    RodVHIDlgC& v = shown<RodVHIDlgC>();
    ASSERT_EQ(v.getIpCount(), 2);
    v.step(-1);
    EXPECT_EQ(msgbox::narrow(v.m_chainageText), "500.000");
    EXPECT_EQ(v.m_first, 500.0);
    EXPECT_EQ(v.m_radius, -420.0);
    EXPECT_FALSE(isValidDouble(v.m_deflection) || isValidDouble(v.m_spiral));
}

// Points entered one by one: the checks, the end point's rules, the
// overwrite question, and status 76 storing a second point unasked.
TEST_F(RodRoadData, ThePrincipalPointEntryChecksAndStores)
{
    openState(RodApplC::STATE_EDIT_PRINCIPAL);
    RodEHPDlgC& d = shown<RodEHPDlgC>();
    EXPECT_EQ(msgbox::narrow(d.m_numberText), "1");
    struct CaseT
    {
        int kind;
        double chainage;
        double radius;
        bool valid;
    };
    const CaseT cases[] = {
        {0, 10.0, 999999.0, false},          {0, 10.0, 1000000.0, true},  {0, 10.0, -1000000.0, true},
        {1, 10.0, 0.0, false},               {1, 10.0, 0.5, false},       {1, 10.0, 1.0, true},
        {1, 10.0, -999999.0, false},         {2, 10.0, 5.0, true},        {0, 4294967.295, 1e8, false},
        {0, 4294967.294, 1e8, true},         {0, -0.001, 1e8, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.kind * 1000 + c.radius);
        d.chooseElement(c.kind);
        d.m_chainage = c.chainage;
        d.m_first = 1.0;
        d.m_second = 2.0;
        d.m_radius = c.radius;
        EXPECT_EQ(d.isInputValid(), c.valid);
    }
    // Choosing the curve sets radius 0 (refused), any other 99,999,999.999.
    d.chooseElement(1);
    EXPECT_EQ(d.m_radius, 0.0);
    d.chooseElement(2);
    EXPECT_EQ(d.m_radius, 99999999.999);

    auto save = [&](int kind, double chainage, double radius, int escapes = 3) {
        d.chooseElement(kind);
        d.m_chainage = chainage;
        d.m_radius = radius;
        d.m_first = chainage;
        d.m_second = 5.0;
        return boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodEHPDlgC::SAVE_SOFTKEY)); }, escapes);
    };
    EXPECT_EQ(save(0, 0.0, 99999999.999), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(save(1, 100.0, -250.0), std::vector<int>{BOX_SAVED});
    std::vector<StoredT> points = storedPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].name, "100.000");
    EXPECT_EQ(points[1].kind, 1);
    EXPECT_EQ(points[1].radius, -250.0);
    EXPECT_EQ(points[1].number, 0);
    EXPECT_EQ(msgbox::narrow(d.m_numberText), "3");

    // An end point not beyond the road; then one beyond; then a second.
    EXPECT_EQ(save(3, 100.0, 99999999.999), std::vector<int>{BOX_NO_END});
    EXPECT_EQ(save(3, 300.0, 99999999.999), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(save(3, 400.0, 99999999.999), std::vector<int>{BOX_END_EXISTS});
    EXPECT_EQ(storedPoints().size(), 3u);

    // The same chainage: the second button keeps the stored point.
    pushKey(KEY_SOFT4);
    EXPECT_EQ(save(2, 100.0, -250.0, 0), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(storedPoints()[1].kind, 1);
    // The first button with the write failing: the old point kept.
    failInsertOf("100.000");
    pushKey(KEY_SOFT1);
    EXPECT_EQ(save(2, 100.0, -250.0, 1), (std::vector<int>{BOX_OVERWRITE, BOX_MEMORY_FULL}));
    points = storedPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].name, "100.000");
    EXPECT_EQ(points[1].kind, 1);
    healStorage();
    // The old point's delete or the commit refused: the same, no second
    // point of the chainage beside the old one, the entry kept.
    for (const bool commit : {false, true})
    {
        SCOPED_TRACE(commit ? "commit" : "delete");
        if (commit)
            ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_FIXPOINT, "1"));
        else
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_FIXPOINT, "1", true));
        pushKey(KEY_SOFT1);
        EXPECT_EQ(save(2, 100.0, -250.0, 1), (std::vector<int>{BOX_OVERWRITE, BOX_MEMORY_FULL}));
        allowWrites();
        refusedcommit::allowCommits();
        EXPECT_FALSE(inTransaction());
        points = storedPoints();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[1].name, "100.000");
        EXPECT_EQ(points[1].kind, 1);
        EXPECT_EQ(d.m_chainage, 100.0);
        EXPECT_EQ(d.m_radius, -250.0);
    }
    // Now it replaces it.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(save(2, 100.0, -250.0, 1), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
    points = storedPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.back().name, "100.000");
    EXPECT_EQ(points.back().kind, 2);

    // Records to the serial interface: no question, a second point.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(save(2, 100.0, -250.0), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(storedPoints().size(), 4u);
    EXPECT_EQ(msgbox::narrow(d.m_numberText), "5");
}

// The principal-point view: empty, browsing with wrap-around, deleting.
TEST_F(RodRoadData, ThePrincipalPointViewBrowsesAndDeletes)
{
    openState(RodApplC::STATE_VIEW_PRINCIPAL);
    {
        RodVHPDlgC& v = shown<RodVHPDlgC>();
        EXPECT_EQ(msgbox::narrow(v.getCounterText()), "-/-");
        EXPECT_EQ(msgbox::narrow(v.m_radiusText), "--------.---");
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHPDlgC::DELETE_SOFTKEY)); }),
                  std::vector<int>{BOX_NO_DATA});
    }
    storeRoad({{0.0, 0, 10.0, 20.0, STRAIGHT}, {50.0, 1, 60.0, 20.0, -120.5}, {90.0, 3, 100.0, 20.0, STRAIGHT}},
              job().c_str());
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_METHOD_MENU));
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_VIEW_PRINCIPAL));
    RodVHPDlgC& v = shown<RodVHPDlgC>();
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "3/3");
    EXPECT_EQ(msgbox::narrow(v.getNameText()), "90.000");
    EXPECT_EQ(msgbox::narrow(v.m_typeText), "End point");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "1/3");
    deliverKey(KEY_LEFT);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "2/3");
    EXPECT_EQ(msgbox::narrow(v.getNameText()), "50.000");
    EXPECT_EQ(msgbox::narrow(v.m_typeText), "Curve");
    EXPECT_EQ(msgbox::narrow(v.m_radiusText), "-120.500");
    EXPECT_EQ(v.m_first, 60.0);
    EXPECT_EQ(v.m_second, 20.0);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVHPDlgC::DELETE_SOFTKEY)); }),
              (std::vector<int>{BOX_DELETE, BOX_DELETED}));
    EXPECT_EQ(names(storedPoints()), (std::vector<std::string>{"0.000", "90.000"}));
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "2/2");
    // The entry, and back.
    ASSERT_TRUE(pressSoftkey(RodVHPDlgC::ENTRY_SOFTKEY));
    EXPECT_EQ(topId(), RodEHPDlgC::DIALOG_ID);
    EXPECT_EQ(msgbox::narrow(shown<RodEHPDlgC>().m_numberText), "3");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodVHPDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodCHMDlgC::DIALOG_ID);
}

// The horizontal method: a point of IP number 0 blocks the IP view (box
// 31313, the menu stays); the principal points open either way; a job
// without principal points opens the IP view empty.
TEST_F(RodRoadData, TheMethodMenuOpensTheIpViewOnlyForARoadOfIntersectionPoints)
{
    openState(RodApplC::STATE_METHOD_MENU);
    ASSERT_TRUE(pressSoftkey(RodCHMDlgC::IP_SOFTKEY));
    EXPECT_EQ(topId(), RodVHIDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), RodCHMDlgC::DIALOG_ID);
    storePrincipal({0.0, 0, 0.0, 0.0, STRAIGHT}, job().c_str(), 1);
    storePrincipal({80.0, 3, 80.0, 0.0, STRAIGHT}, job().c_str(), 0);
    storePrincipal({90.0, 3, 90.0, 0.0, STRAIGHT}, job().c_str(), 2);
    EXPECT_FALSE(RodCHMDlgC::allPointsHaveIpNumber());
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodCHMDlgC::IP_SOFTKEY)); }), std::vector<int>{BOX_NO_IP});
    EXPECT_EQ(topId(), RodCHMDlgC::DIALOG_ID);
    deliverKey(KEY_0 + 1);
    EXPECT_EQ(topId(), RodVHPDlgC::DIALOG_ID);
}

TEST_F(RodRoadData, TheSavedBoxClosesAfter500MsOrOnEscape)
{
    entry::ClockPumpC pump(m_clock, 20);
    std::uint64_t from = m_clock.nowMs();
    int answer = -1;
    EXPECT_EQ(boxesOf([&] { RodSaveSuccessMsgBoxC box; answer = box.run(); }, 1), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(answer, 0);
    EXPECT_LT(m_clock.nowMs() - from, 500u) << "escape closed it early";
    from = m_clock.nowMs();
    EXPECT_EQ(boxesOf([&] { RodSaveSuccessMsgBoxC box; answer = box.run(); }, 0), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(answer, 0);
    EXPECT_GE(m_clock.nowMs() - from, 500u);
    EXPECT_LT(m_clock.nowMs() - from, 800u);
}
} // namespace

namespace
{
// The lists' counters: "%d/%d" up to the dialog's width, else "-/-".
TEST(RodCounter, ACounterLongerThanItsFieldOrWithNothingToCountShowsDashes)
{
    struct CaseT
    {
        int position, count;
        std::size_t limit;
        const char* shown;
    };
    for (const CaseT& c : {CaseT{1, 100, 5, "1/100"}, CaseT{10, 100, 5, "-/-"}, CaseT{10, 100, 9, "10/100"},
                           CaseT{1234, 5678, 9, "1234/5678"}, CaseT{12345, 56789, 9, "-/-"}, CaseT{0, 0, 5, "-/-"},
                           CaseT{1, 0, 5, "-/-"}})
    {
        FixStringT text;
        rodFormatCounter(text, c.position, c.count, c.limit);
        EXPECT_EQ(msgbox::narrow(text), c.shown) << c.position << "/" << c.count;
    }
}
} // namespace
