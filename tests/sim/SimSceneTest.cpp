/*
 * Checks the scene reader and what is built on it: the simulated main board and the start of the
 * whole simulator. Scenes come from text, and parsed angles are compared in radians. A parse that
 * fails must name the line and leave the scene as it was. The board tests call answer(), aim() and
 * pose() directly; their pseudo-terminal is opened but carries no commands. The simulator test
 * gives start() a damaged scene file and checks that map entries and links left from an earlier
 * run are withdrawn although the start fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"
#include "platform/RegistryC.h"
#include "platform/SerialDeviceC.h"
#include "sim/InstrumentSimC.h"
#include "sim/SimSceneC.h"
#include "support/TempRootC.h"

namespace
{
constexpr double SCENE_PI = 3.14159265358979323846;

TEST(SimScene, ReadsEveryItemInItsUnits)
{
    // Orientation and telescope are given in degrees, but collimation, tilting axis and axis tilt
    // in seconds of arc. So collimation 3600 is one degree, PI / 180, and axis-tilt 360 a tenth of
    // that, PI / 1800. A comment may fill a line or follow an item.
    std::istringstream in(R"(# comment
station 1 2 3 1.5   # trailing comment
orientation 90
target A 10 20 30 0 1.5
target B 11 21 31 reflectorless 0
plane 0 0 0 0 0 1
polygon 0 0 0 1 0 0 1 1 0
collimation 3600
tilting-axis -3600
v-index 1800
tilt-index 36 -36
axis-tilt 360 0
temperature -5
pressure 900
noise 1 42
rate 0
telescope 45 100
)");
    SimSceneC scene;
    std::string error;
    ASSERT_TRUE(scene.parse(in, error)) << error;
    EXPECT_EQ(scene.stationNorthing, 2.0);
    EXPECT_EQ(scene.instrumentHeight, 1.5);
    EXPECT_NEAR(scene.orientation, SCENE_PI / 2, 1e-15);
    ASSERT_EQ(scene.targets.size(), 2u);
    EXPECT_EQ(scene.target("B")->prismType, SimSceneC::REFLECTORLESS);
    EXPECT_EQ(scene.target("A")->reflectorHeight, 1.5);
    // An unknown name gives null, so look-ups need a check before use.
    EXPECT_EQ(scene.target("C"), nullptr);
    ASSERT_EQ(scene.surfaces.size(), 2u);
    // Planes and polygons share one list in the order they were read: the plane is 0, the polygon
    // 1.
    EXPECT_TRUE(scene.surfaces[1].polygon);
    EXPECT_NEAR(scene.collimation, SCENE_PI / 180, 1e-15);
    EXPECT_NEAR(scene.tiltingAxis, -SCENE_PI / 180, 1e-15);
    EXPECT_NEAR(scene.tiltNorth, SCENE_PI / 1800, 1e-15);
    EXPECT_EQ(scene.temperature, -5.0);
    EXPECT_EQ(scene.noiseSeed, 42u);
    EXPECT_EQ(scene.rate, 0.0);
    EXPECT_NEAR(scene.startV, 100 * SCENE_PI / 180, 1e-15);
}

TEST(SimScene, DefaultsAreExactAndQuiet)
{
    // Tests that use a scene without parsing one rely on these defaults: with noise or a
    // collimation error the angles would not come back as aimed.
    SimSceneC scene;
    EXPECT_EQ(scene.noise, 0.0);
    EXPECT_EQ(scene.rate, 20.0);
    EXPECT_EQ(scene.collimation, 0.0);
}

TEST(SimScene, ErrorsNameTheLineAndLeaveTheSceneAsItWas)
{
    struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"station 1 2 3\n", "line 1: station needs"},
        {"\n\nstation 1 2 3 4 5\n", "line 3: station needs"},
        {"orientation north\n", "line 1: orientation needs one number"},
        {"target A 1 2 3 9 0\n", "line 1: target type"},
        {"target A 1 2 3\n", "line 1: target needs"},
        {"target A 1 2 3 0 0\ntarget A 1 2 3 0 0\n", "line 2: target A given twice"},
        {"polygon 0 0 0 1 1 1\n", "line 1: polygon needs three or more corners"},
        {"plane 0 0 0 1 1\n", "line 1: plane needs"},
        {"rate -1\n", "line 1: the rate cannot be negative"},
        {"rate 1e-14\n", "line 1: the rate is 0 (at once) or at least 0.001"},
        {"noise 1 2.5\n", "line 1: noise needs"},
        {"wind 3\n", "line 1: unknown item 'wind'"},
        {"esp32 asleep\n", "line 1: esp32 is silent, busy or refuse COMMAND"},
        {"esp32 refuse\n", "line 1: esp32 refuse needs one command name"},
        {"esp32 refuse CWJAP\n", "line 1: esp32 refuse needs one command name"},
        {"esp32 silent now\n", "line 1: esp32 silent: unexpected 'now'"},
        {"btm-baud 38400\n", "line 1: btm-baud is 9600 or 115200"},
        {"bt-peripheral 00:11:22:33:44:55 1F00 -60 G\n", "line 1: bt-peripheral needs"},
        {"bt-peripheral 00:11:22:33:44:55 1F00 loud G gnss\n", "line 1: bt-peripheral: RSSI 'loud'"},
        {"bt-peripheral 00:11:22:33:44:55 1F00 -60 G modem\n", "line 1: bt-peripheral KIND is"},
        {"bt-peripheral 00,11,22,33,44,55 1F00 -60 G gnss\n", "line 1: bt-peripheral ADDRESS is"},
        {"wifi net -50\n", "line 1: wifi needs SSID RSSI ENCRYPTION [PASSWORD]"},
        {"wifi net -50 9 pw\n", "line 1: wifi needs SSID RSSI ENCRYPTION [PASSWORD]"},
        {"wifi net -50 3 pw more\n", "line 1: wifi: unexpected 'more'"},
        {"wifi-address 10.1.2\n", "line 1: wifi-address needs A.B.C.D"},
        {"wifi-address 10.1.2.256\n", "line 1: wifi-address needs A.B.C.D"},
        {"ble-mtu 3\n", "line 1: ble-mtu needs a number from 4 to 517"},
    };
    for (const auto& c : cases)
    {
        SimSceneC scene;
        // A mark that no row sets. A reader that cleared the scene first, or filled it with
        // defaults before failing, would lose the 7.
        scene.temperature = 7.0;
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(scene.parse(in, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(scene.temperature, 7.0);
    }
}

TEST(SimScene, BluetoothPeripheralsAndTheMasterModulesSpeedRead)
{
    SimSceneC scene;
    EXPECT_EQ(scene.btmBaud, 115200u);
    // The doubled backslashes put the escapes into the scene text as written, and the reader turns
    // each \x with two hex digits into a byte. C3 A9 becomes the two bytes of an accented e; \x4
    // has one digit only and stays four... three characters of plain text.
    std::istringstream in("btm-baud 9600\nbt-peripheral 00:11:22:33:44:55 1F00 -60 Caf\\xC3\\xA9\\x4 refuses\n");
    std::string error;
    ASSERT_TRUE(scene.parse(in, error)) << error;
    EXPECT_EQ(scene.btmBaud, 9600u);
    ASSERT_EQ(scene.btPeripherals.size(), 1u);
    EXPECT_EQ(scene.btPeripherals[0].name, "Caf\xC3\xA9\\x4") << "a cut escape stays as written";
    EXPECT_EQ(scene.btPeripherals[0].rssi, -60);
    EXPECT_EQ(scene.btPeripherals[0].kind, "refuses");
}

TEST(SimScene, TheLaidOutDefaultSceneReads)
{
    SimSceneC scene;
    std::string error;
    ASSERT_TRUE(scene.load(std::string(ORLA_RESOURCE_DIR) + "/sim/scene.txt", error)) << error;
    // Edits to sim/scene.txt must keep at least one target and leave the noise at 0.
    EXPECT_FALSE(scene.targets.empty());
    EXPECT_EQ(scene.noise, 0.0);
}

TEST(SimMainBoard, AnswersOneLinePerCommand)
{
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimSceneC scene;
    scene.temperature = -5.0;
    SimMainBoardC board(pty, scene);
    // @E2 answers a known command whose value it does not take, @E1 a line it does not know, the
    // empty one included. MD:7 and LP:x come after MD:2 and LP:3, so the checks below also show
    // that a refused value leaves the earlier one in place.
    struct
    {
        const char* command;
        const char* reply;
    } cases[] = {
        {"PM:2", "@OK"},          {"TS:1", "@OK"},  {"MD:2", "@OK"},  {"LP:3", "@OK"},
        {"FV:0", "$FV:SMM_1.0.2.7"}, {"T1:0", "$T1:0251"}, {"MD:7", "@E2"},  {"LP:x", "@E2"},
        {"XX:1", "@E1"},          {"hello", "@E1"}, {"", "@E1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board.answer(c.command), c.reply) << c.command;
    // It keeps what it was told.
    EXPECT_EQ(board.measuringMode(), 2);
    EXPECT_EQ(board.laserPlummet(), 3);
    // Refused lines are recorded as well, so the count is that of the table.
    EXPECT_EQ(board.received().size(), std::size(cases));
}

TEST(SimMainBoard, AngleLinesCarryThePoseThroughTheZenith)
{
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimSceneC scene;
    SimMainBoardC board(pty, scene);
    board.aim(0.25, 0.1);
    // Angles go out in radians with seven decimals: the horizontal circle first, then V.
    EXPECT_EQ(board.answer("AT:0"), "$AT:0.2500000,0.1000000,0.0000000,0.0000000,0,0,0,0");
    // Up through the zenith: V runs on into face II, the alidade stays.
    board.turn(0.0, -0.3);
    double hz = 0.0, v = 0.0;
    board.pose(hz, v);
    EXPECT_NEAR(hz, 0.25, 1e-15);
    // 0.1 - 0.3 is -0.2, which wraps to 2 PI - 0.2, about 6.083. V runs over the full circle
    // instead of stopping at 0 or turning back.
    EXPECT_NEAR(v, 2 * SCENE_PI - 0.2, 1e-12);
    // Only the AT:0 request counts; turn() and pose() produce no angle line.
    EXPECT_EQ(board.angleLines(), 1u);
}

TEST(SimMainBoard, NoiseFollowsItsSeed)
{
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimSceneC scene;
    // Large enough to show in the seven decimals of an angle line.
    scene.noise = 1e-5;
    scene.noiseSeed = 9;
    SimMainBoardC first(pty, scene);
    // Each board draws from a sequence of its own that starts at the seed. Were it shared, the
    // second board would continue where the first stopped and the two first lines would differ.
    SimMainBoardC second(pty, scene);
    const std::string a = first.answer("AT:0");
    EXPECT_EQ(a, second.answer("AT:0"));
    // The same board's next line takes the next draw, so noise is not one fixed offset.
    EXPECT_NE(a, first.answer("AT:0"));
}

// Mended: the port map kept an earlier run's pseudo-terminals (a killed run
// never stopped its simulator) and the instrument opened them after a failed
// start. The failed start withdraws every port the simulator stands for.
TEST(InstrumentSimScene, ADamagedSceneFileFailsTheStartNamingTheLineAndWithdrawsEarlierPorts)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    // The ports the simulator stands for. A port added to it belongs in this list too, or its
    // withdrawal goes unchecked.
    const char16_t* const names[] = {u"COM2:", u"COM3:", u"COM5:", u"COM8:", u"COM4:", u"COM6:", u"STM1:"};
    for (const char16_t* name : names)
        ASSERT_EQ(plat::setPort(name, "/dev/pts/99"), plat::Rc::Ok);
    // Together with the entries above and the links below, this is the state a killed run leaves
    // behind: a USB function shown as active and names leading to a terminal that is not this
    // run's.
    ASSERT_EQ(plat::setUsbFunctionActive(true), plat::Rc::Ok);
    for (const char* link : {"ports/COM4", "ports/COM6", "ports/STM1"})
        ASSERT_EQ(plat::publishLink(root.host(link), "/dev/pts/99"), plat::Rc::Ok);
    // A port of its own goes whatever it holds; another device's port stays.
    {
        plat::RegistryC map;
        ASSERT_EQ(map.openKey(plat::RegRootT::LocalMachine, plat::PORT_MAP_KEY), plat::Rc::Ok);
        // A number where a path belongs, under a name in lower case: the entry must go although it
        // cannot be read as a device path and is spelled differently from COM8:.
        ASSERT_EQ(map.setDword(u"com8:", 5), plat::Rc::Ok);
    }
    ASSERT_EQ(plat::setPort(u"COM1:", "/dev/ttyS0"), plat::Rc::Ok);

    std::filesystem::create_directories(root.host("sim"));
    std::ofstream(root.host("sim/scene.txt")) << "station 1 2 3 4\ntarget P1 1 2\n";
    InstrumentSimC sim;
    EXPECT_EQ(sim.start(), plat::Rc::InvalidArgument);
    // Searched for anywhere in the text, so other words may stand ahead of the line number.
    EXPECT_NE(sim.sceneError().find("line 2: target needs"), std::string::npos) << sim.sceneError();
    EXPECT_FALSE(sim.isRunning());
    for (const char16_t* name : names)
    {
        std::string mapped;
        EXPECT_EQ(plat::lookupPort(name, mapped), plat::Rc::NotFound) << mapped;
    }
    EXPECT_FALSE(plat::isUsbFunctionActive());
    for (const char* link : {"ports/COM4", "ports/COM6", "ports/STM1"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root.host(link)))) << link;
    std::string other;
    // COM1: is not one of the simulator's names, so withdrawing must go by its own list and not
    // empty the map.
    EXPECT_EQ(plat::lookupPort(u"COM1:", other), plat::Rc::Ok);
    EXPECT_EQ(other, "/dev/ttyS0");
}
} // namespace

namespace
{
// Set-ups: the instrument stands on the first; its orientation, or the
// scene's where it gives none; ids distinct, numbers whole lines.
TEST(SimScene, SetupsPlaceTheInstrumentAndRefuseWhatTheyCannotRead)
{
    SimSceneC scene;
    std::string error;
    std::istringstream text("orientation 30\nsetup A 100 200 10 1.5 45\nsetup B 300 200 11 1.6\n"
                            "station 1 2 3 4\n");
    ASSERT_TRUE(scene.parse(text, error)) << error;
    ASSERT_EQ(scene.setups.size(), 2u);
    // The station line comes last in the text, yet its 1 2 3 4 does not move the instrument off
    // the first set-up.
    EXPECT_EQ(scene.stationEasting, 100.0);
    EXPECT_EQ(scene.stationNorthing, 200.0);
    EXPECT_EQ(scene.instrumentHeight, 1.5);
    EXPECT_NEAR(scene.orientation, 45.0 * SCENE_PI / 180.0, 1e-15);
    ASSERT_NE(scene.setup("B"), nullptr);
    // B gives no fifth number and so takes the scene's 30 degrees, while A's own 45 wins over it.
    EXPECT_NEAR(scene.setup("B")->orientation, 30.0 * SCENE_PI / 180.0, 1e-15) << "the scene's";
    EXPECT_EQ(scene.setup("C"), nullptr);
    // A scene with a station alone keeps it.
    std::istringstream alone("station 1 2 3 4\n");
    // Parsing into a scene already in use replaces it: the set-ups of the text before are gone,
    // not added to.
    ASSERT_TRUE(scene.parse(alone, error)) << error;
    EXPECT_TRUE(scene.setups.empty());
    EXPECT_EQ(scene.stationEasting, 1.0);

    // A set-up takes an id and four numbers, with the orientation as an optional fifth. Three
    // numbers, six, or a word among them are refused.
    const struct
    {
        const char* text;
        const char* says;
    } bad[] = {
        {"setup A 1 2 3 4\nsetup A 5 6 7 8\n", "line 2: setup A given twice"},
        {"setup A 1 2 3\n", "line 1: setup needs ID E N H"},
        {"setup\n", "line 1: setup needs ID"},
        {"setup A 1 2 3 4 5 6\n", "line 1: setup needs"},
        {"setup A 1 2 x 4\n", "line 1: setup needs"},
    };
    for (const auto& b : bad)
    {
        std::istringstream in(b.text);
        EXPECT_FALSE(scene.parse(in, error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// Carried to the next set-up, the telescope keeps its pose on the circle;
// aimed there, it reads the bearing less the set-up's circle zero.
TEST(SimMainBoard, ASetupCarriesTheInstrumentAndTheTelescopeKeepsItsPose)
{
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), plat::Rc::Ok);
    SimSceneC scene;
    std::string error;
    std::istringstream text("setup A 0 0 0 1.5 0\nsetup B 100 0 0 1.5 90\ntarget T 100 100 0 0 1.5\n");
    ASSERT_TRUE(scene.parse(text, error)) << error;
    SimMainBoardC board(pty, scene);
    ASSERT_TRUE(board.aimAtTarget("T", false));
    double hz = 0.0, v = 0.0;
    board.pose(hz, v);
    // From A at the origin T lies 100 m east and 100 m north, a bearing of 45 degrees, and A's
    // circle zero is 0.
    EXPECT_NEAR(hz, SCENE_PI / 4.0, 1e-12) << "north-east of A";
    // An unknown id is refused.
    EXPECT_FALSE(board.moveToSetup("Z"));
    ASSERT_TRUE(board.moveToSetup("B"));
    double e = 0.0, n = 0.0, h = 0.0, ih = 0.0, zero = 0.0;
    board.station(e, n, h, ih, zero);
    EXPECT_EQ(e, 100.0);
    // The last value is the set-up's orientation, 90 degrees for B, handed out in radians.
    EXPECT_NEAR(zero, SCENE_PI / 2.0, 1e-15);
    double kept = 0.0;
    board.pose(kept, v);
    // Compared exactly: the move changes the station only and may not compute the angles anew.
    EXPECT_EQ(kept, hz) << "the pose stays on the circle";
    // T is due north of B: the circle reads minus the zero, face II half a
    // turn on.
    ASSERT_TRUE(board.aimAtTarget("T", true));
    board.pose(hz, v);
    // Bearing 0 less the zero of PI / 2 is 3 PI / 2 on the circle. Face II adds PI, and less a
    // full turn PI / 2 remains.
    EXPECT_NEAR(hz, 3.0 * SCENE_PI / 2.0 + SCENE_PI - 2.0 * SCENE_PI, 1e-12);
    // In face II V lies in the second half of the circle. T's reflector is level with the axis, so
    // V is close to 3 PI / 2.
    EXPECT_GT(v, SCENE_PI);
}
} // namespace
