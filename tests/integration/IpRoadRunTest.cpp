// The real instrument, headless, with a road of four intersection points
// stored as principal points in the fixed-point job of the default job's
// name: Programs -> the intersection-point road (page 1, below the survey)
// opens its set-up (2400, titled with the program's name), the set-up's
// start the main menu (31100); its edit menu (31110) and layout menu
// (31126) open and ESC brings the main menu back; the road files show the
// notice 31322, which closes by itself, then their dialog (31142), whose ESC
// brings the main menu back; ESC goes back to the set-up, where ESC
// asks 31309: its second button stays, its first ends the program on the
// programs menu. A second run switches the records to the serial interface
// on the set-up (status 76; the main menu opens no program while it is
// set): the set-up's start shows the information box and the set-up stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
class IpRoadRun : public starterframes::StarterRunC
{
protected:
    // Start, IP 2 (spiral, curve, spiral turning right), IP 3 (the same
    // turning left), end: name, kind, easting, northing, radius, number.
    void storeRoad()
    {
        const std::vector<std::string> points = {
            "0.000",   "0", "1000.0000", "5000.0000", "99999999.999",  "1",
            "100.000", "2", "1050.0000", "5086.6025", "99999999.999",  "2",
            "140.000", "1", "1070.9105", "5120.6883", "250.000",       "2",
            "200.000", "2", "1110.5404", "5165.5461", "250.000",       "2",
            "240.000", "0", "1141.7882", "5190.4994", "99999999.999",  "2",
            "320.000", "2", "1205.6104", "5238.7356", "-99999999.999", "3",
            "350.000", "1", "1229.0782", "5257.4122", "-200.000",      "3",
            "400.000", "2", "1262.0963", "5294.7860", "-200.000",      "3",
            "430.000", "0", "1277.7371", "5320.3773", "99999999.999",  "3",
            "490.000", "3", "1307.7371", "5372.3389", "99999999.999",  "4",
        };
        std::vector<std::string> arguments = {"principal", root.root()};
        arguments.insert(arguments.end(), points.begin(), points.end());
        jobTool(arguments);
    }
    // Boot, Programs, one down from the survey: the set-up.
    static std::string toSetup()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) +
               key("enter", SETUP_PANEL);
    }
    static constexpr int MAIN_MENU = 31100;
    static constexpr int EDIT_MENU = 31110;
    static constexpr int LAYOUT_MENU = 31126;
    static constexpr int EXIT_QUESTION = 31309;
    static constexpr int FILES_NOTICE = 31322;
    static constexpr int SERIAL_INFO = 6250;
    static constexpr int METHOD_MENU = 31211;
    static constexpr int PRINCIPAL_VIEW = 31217;
    static constexpr int PRINCIPAL_ENTRY = 31228;
    static constexpr int IP_VIEW = 31239;
    static constexpr int IP_ENTRY = 31251;
    static constexpr int ROAD_CHECK = 31263;
    static constexpr int DELETE_QUESTION = 7075;

    // Script lines typing one value (a leading '-' the minus key, '.' the
    // point) and enter, which goes on to the next field.
    static std::string enter(const std::string& value, int dialog)
    {
        std::string out;
        for (char c : value)
            out += c == '-' ? key("minus", dialog) : c == '.' ? key("point", dialog) : type(std::string(1, c), dialog);
        return out + key("enter", dialog);
    }
    // The six values of an intersection point, then save (the saved box
    // closes by itself, the entry stays).
    static std::string ip(const std::vector<std::string>& values)
    {
        std::string out;
        for (const std::string& v : values)
            out += enter(v, IP_ENTRY);
        return out + key("f1", IP_ENTRY);
    }

    // A principal point as its record's bytes give it: the type byte, the
    // name and its zero, the element byte, easting, northing and radius as
    // little-endian doubles, the IP number as a 16-bit number.
    struct PointT
    {
        std::string name;
        int kind;
        double easting;
        double northing;
        double radius;
        int number;
    };
    std::vector<PointT> principalPoints(const std::string& db) const
    {
        std::vector<PointT> points;
        std::istringstream rows(starterframes::sqlite(
            db, "SELECT hex(fs_object) FROM fs_main WHERE fs_itemtype = 102 AND fs_flag1 = 0 ORDER BY fs_recid;"));
        for (std::string hex; std::getline(rows, hex);)
        {
            std::vector<std::uint8_t> b;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            PointT p{};
            std::size_t at = 1;
            while (at < b.size() && b[at] != 0)
                p.name += static_cast<char>(b[at++]);
            ++at;
            if (at + 1 + 24 + 2 > b.size())
            {
                ADD_FAILURE() << "short record " << hex;
                continue;
            }
            p.kind = b[at++];
            double v[3];
            for (double& d : v)
            {
                std::uint64_t bits = 0;
                for (int k = 7; k >= 0; --k)
                    bits = (bits << 8) | b[at + static_cast<std::size_t>(k)];
                std::memcpy(&d, &bits, sizeof d);
                at += 8;
            }
            p.easting = v[0];
            p.northing = v[1];
            p.radius = v[2];
            p.number = static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
            points.push_back(p);
        }
        return points;
    }
};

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
        x += w * std::cos(l * l / (2.0 * r * ls));
        y += w * std::sin(l * l / (2.0 * r * ls));
    }
    x *= h / 3.0;
    y *= h / 3.0;
    const double th = ls / (2.0 * r);
    return (r + y - r * (1.0 - std::cos(th))) * std::tan(a / 2.0) + x - r * std::sin(th);
}

TEST_F(IpRoadRun, TheProgramOpensFromThePageOneMenuAndMovesBetweenItsMenus)
{
    storeRoad();
    std::string script = toSetup() + shot("setup.png");
    script += key("f4", MAIN_MENU) + shot("main.png");
    script += key("f1", EDIT_MENU) + shot("edit.png") + key("esc", MAIN_MENU);
    script += key("f2", LAYOUT_MENU) + shot("layout.png") + key("esc", MAIN_MENU) + shot("main-again.png");
    // The road files: the notice closes by itself, their dialog follows.
    script += key("f3", FILES_NOTICE) + shotNow("notice.png") + "waitdialog 31142\n" + key("esc", MAIN_MENU) +
              shot("after-files.png");
    // Back to the set-up; ESC there asks; "No" (F2) stays, "Yes" ends.
    script += key("esc", SETUP_PANEL) + key("esc", EXIT_QUESTION) + shot("exit.png") + key("f2", SETUP_PANEL) +
              shot("setup-again.png");
    script += key("esc", EXIT_QUESTION) + key("f1", PROGRAMS_MENU) + shot("programs.png") + "quit\n";
    run(script);

    expectGolden("setup.png", "w53_iproad_setup");
    expectGolden("main.png", "w53_iproad_main_menu");
    expectGolden("edit.png", "w53_iproad_edit_menu");
    expectGolden("layout.png", "w53_iproad_layout_menu");
    expectGolden("notice.png", "w53_iproad_files_notice");
    expectGolden("exit.png", "w53_iproad_exit_question");
    expectSame("main-again.png", "main.png");
    expectSame("after-files.png", "main.png");
    EXPECT_FALSE(same("setup-again.png", "exit.png"));
}

TEST_F(IpRoadRun, RecordsToTheSerialInterfaceKeepTheSetup)
{
    storeRoad();
    std::string script = toSetup() + shot("setup.png") + "status 76 1\n";
    script += key("f4", SERIAL_INFO) + shot("info.png") + key("f4", SETUP_PANEL) + shot("setup-again.png");
    script += "status 76 0\nquit\n";
    run(script);
    EXPECT_FALSE(same("info.png", "setup.png"));
}

// The road designed by its intersection points through the real keys: the
// start, a curve of radius 200 with spirals of 50 turning right (31.8310
// gon), one of radius 300 without spirals turning left (19.0986 gon) and
// the end; the IP view shows IP 2 rebuilt, the road check, the deletion
// from IP 3; then the principal points, one deleted, and an end point
// entered. The job holds the principal points the textbook layout gives.
TEST_F(IpRoadRun, TheRoadIsDesignedByIntersectionPointsViewedAndEdited)
{
    // The IPs: (5000, 1000) start, (5100, 1000), then 500 m on at the
    // outgoing azimuth, then 300 m on.
    const double a2 = 31.831 * M_PI / 200.0, a3 = 19.0986 * M_PI / 200.0;
    const double n3 = 5100.0 + 500.0 * std::cos(a2), e3 = 1000.0 + 500.0 * std::sin(a2);
    const double n4 = n3 + 300.0 * std::cos(a2 - a3), e4 = e3 + 300.0 * std::sin(a2 - a3);
    // Their chainages along the road: back by the tangent, along the curve
    // and its spirals, on to the next IP.
    const double t2 = textbookTangent(200.0, a2, 50.0), t3 = textbookTangent(300.0, a3, 0.0);
    const double c3 = 100.0 - t2 + 200.0 * a2 + 50.0 + 500.0 - t2;
    const double c4 = c3 - t3 + 300.0 * a3 + 300.0 - t3;
    char c[2][32];
    std::snprintf(c[0], sizeof c[0], "%.3f", c3);
    std::snprintf(c[1], sizeof c[1], "%.3f", c4);
    // Millimetres: the coordinate field holds eight characters, a ninth
    // typed would replace the last one (1239.7128 became 1239.718, an IP
    // 4 mm off the outgoing tangent).
    char ip3[2][32], ip4[2][32];
    std::snprintf(ip3[0], sizeof ip3[0], "%.3f", n3);
    std::snprintf(ip3[1], sizeof ip3[1], "%.3f", e3);
    std::snprintf(ip4[0], sizeof ip4[0], "%.3f", n4);
    std::snprintf(ip4[1], sizeof ip4[1], "%.3f", e4);

    std::string script = toSetup() + key("f4", MAIN_MENU) + key("f1", EDIT_MENU) + key("f2", METHOD_MENU) +
                         shot("method.png") + key("f2", IP_VIEW) + shot("ip-empty.png") + key("f1", IP_ENTRY);
    script += ip({"0", "5000", "1000", "0", "1", "0"});
    script += ip({"100", "5100", "1000", "31.831", "200", "50"});
    script += ip({c[0], ip3[0], ip3[1], "19.0986", "-300", "0"}) + shot("entry.png");
    script += ip({c[1], ip4[0], ip4[1], "0", "1", "0"});
    script += key("esc", IP_VIEW) + key("right", IP_VIEW) + shot("ip2.png");
    script += key("f2", ROAD_CHECK) + shot("check.png") + key("f4", IP_VIEW);
    // Delete from IP 3: asked, then the box that closes by itself.
    script += key("right", IP_VIEW) + key("f3", DELETE_QUESTION) + key("f1", IP_VIEW) + shot("ip-after.png");
    // The principal points: the last shown; one back and on again; the
    // last deleted.
    script += key("esc", METHOD_MENU) + key("f1", PRINCIPAL_VIEW) + shot("principal.png");
    script += key("left", PRINCIPAL_VIEW) + shot("principal-left.png") + key("right", PRINCIPAL_VIEW);
    script += key("f3", DELETE_QUESTION) + key("f1", PRINCIPAL_VIEW);
    // An end point beyond the road: chainage, the element three steps on,
    // down past the radius as set, the two coordinates; save.
    script += key("f1", PRINCIPAL_ENTRY) + enter("500", PRINCIPAL_ENTRY);
    script += key("right", PRINCIPAL_ENTRY) + key("right", PRINCIPAL_ENTRY) + key("right", PRINCIPAL_ENTRY) +
              key("down", PRINCIPAL_ENTRY) + key("down", PRINCIPAL_ENTRY);
    script += enter("5400", PRINCIPAL_ENTRY) + enter("1200", PRINCIPAL_ENTRY) + shot("principal-entry.png") +
              key("f1", PRINCIPAL_ENTRY);
    script += key("esc", PRINCIPAL_VIEW) + shot("principal-end.png") + "quit\n";
    run(script);

    expectGolden("ip-empty.png", "w53_iproad_run_ip_empty");
    expectGolden("ip2.png", "w53_iproad_run_ip2");
    expectGolden("principal-entry.png", "w53_iproad_run_principal_entry");
    expectGolden("principal-end.png", "w53_iproad_run_principal_end");
    EXPECT_FALSE(same("principal-left.png", "principal.png"));

    const std::string db = jobFileWith(102);
    ASSERT_FALSE(db.empty()) << "no job with principal points";
    expectSoundJob();
    const std::vector<PointT> points = principalPoints(db);
    // Left: the start, the curve of IP 2 without its last point (deleted
    // in the principal-point view), the end point entered.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].name, "0.000");
    EXPECT_EQ(points[0].kind, 0);
    EXPECT_EQ(points[0].northing, 5000.0);
    EXPECT_EQ(points[0].easting, 1000.0);
    EXPECT_EQ(points[0].radius, 99999999.999);
    EXPECT_EQ(points[0].number, 1);
    const double t = textbookTangent(200.0, a2, 50.0);
    const double chainages[] = {100.0 - t, 150.0 - t, 100.0 - t + 200.0 * a2};
    const int kinds[] = {2, 1, 2};
    const double radii[] = {99999999.999, 200.0, 200.0};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const PointT& p = points[static_cast<std::size_t>(i + 1)];
        EXPECT_NEAR(std::stod(p.name), chainages[i], 1.5e-3);
        EXPECT_EQ(p.kind, kinds[i]);
        EXPECT_EQ(p.radius, radii[i]);
        EXPECT_EQ(p.number, 2);
    }
    // TS on the incoming tangent, T before the IP.
    EXPECT_NEAR(points[1].northing, 5100.0 - t, 1e-4);
    EXPECT_NEAR(points[1].easting, 1000.0, 1e-9);
    EXPECT_EQ(points[4].name, "500.000");
    EXPECT_EQ(points[4].kind, 3);
    EXPECT_EQ(points[4].northing, 5400.0);
    EXPECT_EQ(points[4].easting, 1200.0);
    EXPECT_EQ(points[4].radius, 99999999.999);
    EXPECT_EQ(points[4].number, 0);
}
} // namespace
